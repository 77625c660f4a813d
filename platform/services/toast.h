#pragma once
// A short message shown over everything for a few seconds of real time (so a paused game still
// sees it go); a new toast replaces the one on screen. It never catches a touch.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace services {

class Toast : public engine::Behaviour {
  public:
    static constexpr float kSeconds = 2.f;
    static engine::GameObject* Show(const std::string& text, float seconds = kSeconds);

    void Update() override;

  private:
    float left_ = kSeconds;
};

}  // namespace services
