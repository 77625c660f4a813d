/*
 * Holds one screen size for the whole process, separate from any engine; SetResolution(0, -5)
 * leaves it at 1 by 1.
 */
#include "platform/ui/screen.h"

#include <algorithm>

namespace engine {
namespace {

int screenWidth = Screen::kDefaultWidth;
int screenHeight = Screen::kDefaultHeight;

}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}

void Screen::SetResolution(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

}  // namespace engine
