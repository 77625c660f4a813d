#pragma once
// Lets each button act once a frame: a second press of the same button within the frame (two
// touches landing together, a listener wired twice) is ignored, so a purchase, a share sheet or
// a scene reload is never asked for twice.
#include <map>
#include <string>

#include "platform/core/time.h"

namespace Quillmark::Lumora::Generic {

class PressGuard {
  public:
    // True for the first press of `button` in the current frame.
    bool First(const std::string& button) {
        const long frame = engine::Time::frameCount();
        const auto [it, added] = lastFrame_.try_emplace(button, frame);
        if (added) return true;
        if (it->second == frame) return false;
        it->second = frame;
        return true;
    }

  private:
    std::map<std::string, long> lastFrame_;
};

}  // namespace Quillmark::Lumora::Generic
