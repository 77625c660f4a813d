#pragma once
// The window form of the game: the desktop window, real frame times, pacing to the display.
#include <memory>
#include <string>

#include "game/options.h"
#include "platform/core/engine.h"
#include "platform/render/window.h"

// Opens the game's window; nullptr, with the reason in *error, when there is no display.
std::unique_ptr<engine::render::Window> OpenGameWindow(std::string* error);

// Runs frames until the window closes, the game quits or --frames is reached, then writes the
// --screenshot of the last frame. Returns the process exit status.
int RunWindowed(engine::Engine& engine, engine::render::Window& window, const Options& options);
