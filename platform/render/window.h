#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, the renderer, and the
// pointer and size events fed to the engine.
#include <memory>
#include <string>

#include "platform/core/image.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_pointer.h"
#include "platform/ui/screen.h"

struct SDL_Window;

namespace engine::render {

struct WindowSettings {
    std::string title = "Ricochet Duel";
    int width = Screen::kDefaultWidth;  // portrait, as the screens are authored
    int height = Screen::kDefaultHeight;
    bool vsync = true;
};

// The window size to ask for so that the whole window fits a display whose usable area is
// displayW × displayH: the requested size when it fits, otherwise the same shape shrunk until
// it does (the frame is never cut off); a display of unknown size keeps the request.
struct WindowSize {
    int width = 0, height = 0;
};
WindowSize FitToDisplay(int width, int height, int displayW, int displayH);

class Window {
  public:
    // nullptr, with the reason in *error, when there is no display or no suitable OpenGL.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the pending window events: pointer input goes to engine::Input, size changes to
    // Screen. False once the window has been asked to close.
    bool PumpEvents();
    // Draws the current scene into the back buffer.
    void Render();
    void Present();
    // The back buffer as an image, top row first.
    Image ReadPixels() const;

    int width() const { return drawableW_; }
    int height() const { return drawableH_; }

  private:
    Window() = default;
    void UpdateSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    SdlPointer pointer_;
    int drawableW_ = 1, drawableH_ = 1;
};

}  // namespace engine::render
