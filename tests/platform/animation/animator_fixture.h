#pragma once
// An engine with helpers to put an animator on a fresh object.
#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "support/engine_fixture.h"

namespace anim_test {

class AnimatorTest : public testing_support::EngineTest {
  protected:
    engine::Animator* Make(std::shared_ptr<const engine::AnimatorController> controller) {
        auto* o = engine::GameObject::Create("Figure");
        auto* a = o->AddComponent<engine::Animator>();
        a->SetController(std::move(controller));
        return a;
    }
    static std::string State(const engine::Animator* a) {
        return a->GetCurrentAnimatorStateInfo().name;
    }
    // Yaw of the object's forward direction, in degrees (-180, 180].
    static float Yaw(const engine::Animator* a) {
        const glm::vec3 f = a->transform()->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

// Counts the events that reach the object's receivers.
class EventLog : public engine::Behaviour, public engine::AnimationEventReceiver {
  public:
    std::vector<std::string> seen;
    void OnAnimationEvent(const std::string& function) override { seen.push_back(function); }
    int Count(const std::string& function) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), function));
    }
};

}  // namespace anim_test
