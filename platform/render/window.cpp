/*
 * Opens the desktop window with its OpenGL context and renderer, then passes SDL's events on to
 * the engine's input and screen. Open does all the setup and hands back either a complete window
 * or nothing. After that the caller repeats PumpEvents, Render and Present. The drawable size,
 * refreshed by UpdateSize, is what rendering, pixel reading and pointer translation all rely on.
 */
#include "platform/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/render/screenshot.h"
#include "platform/ui/input.h"

namespace engine::render {
namespace {

// SDL reads these attributes when the window and its context are created, so they have to be set
// first. They are global and outlast the call, which is why the sample settings are written even
// when samples is 0.
SDL_Window* CreateGlWindow(const WindowSettings& s, int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    return SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            s.width, s.height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

}  // namespace

// Scales by the tighter of the two ratios and never above 1, so a window is not enlarged. For
// 1000x2000 on a 1920x1000 display the ratios are 1.92 and 0.5, giving 500x1000. Rounding down
// keeps the result inside the display, and raising the request to at least 1 avoids dividing by
// zero.
WindowSize FitToDisplay(int width, int height, int displayW, int displayH) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (displayW <= 0 || displayH <= 0) return {width, height};
    const double scale = std::min(
        {1.0, static_cast<double>(displayW) / width, static_cast<double>(displayH) / height});
    return {std::max(1, static_cast<int>(std::floor(width * scale))),
            std::max(1, static_cast<int>(std::floor(height * scale)))};
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display available (") + SDL_GetError() + ")");
    // Without a display SDL quietly falls back to drawing off screen, where nobody sees the
    // game; that only counts as a window when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        // No Window exists yet to undo the initialisation, so it is undone here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display available (DISPLAY is not set)");
    }
    // A phone-sized window on a small or turned screen keeps its shape and shrinks to fit.
    WindowSettings fitted = settings;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const WindowSize size = FitToDisplay(settings.width, settings.height, usable.w, usable.h);
        if (size.width != settings.width || size.height != settings.height)
            Log::Info("The window is " + std::to_string(size.width) + "x" +
                      std::to_string(size.height) + " to fit the display's " +
                      std::to_string(usable.w) + "x" + std::to_string(usable.h) + ".");
        fitted.width = size.width;
        fitted.height = size.height;
    }
    // From here on a failed return destroys w, whose destructor releases whatever was created so
    // far and the video subsystem.
    std::unique_ptr<Window> w(new Window());
    // Plain first; a hardware driver then gets smooth edges (a software rasteriser would pay
    // for every extra sample on the CPU, and opening a window a second time costs it dearly).
    w->window_ = CreateGlWindow(fitted, 0);
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->window_) return fail(std::string("cannot create a window (") + SDL_GetError() + ")");
    if (!w->context_)
        return fail(std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")");
    SDL_GL_MakeCurrent(w->window_, w->context_);
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A missing renderer name counts as hardware, so the smooth window is still tried.
    const bool software = r && (std::strstr(r, "llvmpipe") || std::strstr(r, "softpipe") ||
                                std::strstr(r, "SwiftShader"));
    if (!software) {
        // Multisampling is chosen when a window is created, so it takes a second window. The plain
        // one is kept until the new one has a context, which leaves it to fall back on.
        SDL_Window* smooth = CreateGlWindow(fitted, 4);
        SDL_GLContext context = smooth ? SDL_GL_CreateContext(smooth) : nullptr;
        if (context) {
            SDL_GL_DeleteContext(w->context_);
            SDL_DestroyWindow(w->window_);
            w->window_ = smooth;
            w->context_ = context;
        } else if (smooth) {
            SDL_DestroyWindow(smooth);
        }
        // Creating or deleting contexts changes which one is current, so the kept pair is bound
        // again before the swap interval and the renderer depend on it.
        SDL_GL_MakeCurrent(w->window_, w->context_);
    }
    // An interval of -1 asks for adaptive vsync, which lets a late frame swap at once; drivers
    // without it refuse, and ordinary vsync is used.
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    std::string why;
    w->renderer_ = Renderer::Create(&why);
    if (!w->renderer_) return fail("the renderer cannot start: " + why);
    // Sets the real size now, since no size event need arrive before the first frame.
    w->UpdateSize();
    return w;
}

Window::~Window() {
    renderer_.reset();  // its GL objects go while the context is still there
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // On a high-density display the two sizes differ, for instance a 400x800 window with 800x1600
    // pixels. The pointer code gets both so it can relate window positions to pixels.
    pointer_.SetSizes(ww, wh, drawableW_, drawableH_);
    Screen::SetResolution(drawableW_, drawableH_);
}

bool Window::PumpEvents() {
    bool open = true;
    SDL_Event e;
    // The queue is drained even after a close request, so events behind it are still handled.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            continue;
        }
        // Held-key repeats are skipped, so one press feeds F9 once.
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F9)
            Input::FeedKey(KeyCode::F9);
        if (auto p = pointer_.Translate(e)) Input::FeedPointer(*p);
    }
    return open;
}

void Window::Render() {
    renderer_->Render(drawableW_, drawableH_);
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

// Call it before Present: the back buffer's contents are undefined after a swap.
Image Window::ReadPixels() const {
    return ReadFramebuffer(drawableW_, drawableH_);
}

}  // namespace engine::render
