#pragma once
#include "game/options.h"

// Runs the game with the given options; returns the process exit status.
int RunGame(const Options& options, const char* argv0);
