#pragma once
// Size of the screen in pixels (the window's drawable area in a desktop build). Headless runs
// keep the portrait phone size that the screens are authored for unless told otherwise.

namespace engine {

class Screen {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width();
    static int height();
    // Sizes below one pixel are raised to one, so that scaling never divides by zero.
    static void SetResolution(int width, int height);
};

}  // namespace engine
