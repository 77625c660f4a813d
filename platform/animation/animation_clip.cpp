/*
 * Computes the poses and values of procedural clips from a time alone. Sampling keeps no state, so
 * the same time gives the same result and a clip can be sampled in any order. The swinging and
 * bobbing clips loop over their length as the period; the move and value clips run once and hold
 * their end.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <numbers>

#include "platform/core/transform.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// 0 at the start of a cycle, 1 half way, 0 again at the end; smooth at both turns.
float Wave(float time, float period) {
    if (period <= 0) return 0;
    // With a period of 4, time 1 gives 0.5, time 2 gives 1 and time 4 gives 0 again.
    return 0.5f * (1.f - std::cos(kTwoPi * time / period));
}

glm::quat AxisAngle(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

// A negative length becomes 0, which the subclasses handle as a case of its own instead of
// dividing by it.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(0.f, length)), loop_(loop) {}

AnimationClip& AnimationClip::AddEvent(float normalizedTime, std::string function,
                                       std::function<void(Animator&)> callback) {
    events_.push_back(
        {std::clamp(normalizedTime, 0.f, 1.f), std::move(function), std::move(callback)});
    return *this;
}

SwingClip::SwingClip(std::string name, float fromDegrees, float toDegrees, float period,
                     const glm::vec3& axis)
    : AnimationClip(std::move(name), period, true),
      from_(fromDegrees),
      to_(toDegrees),
      axis_(glm::length(axis) > 0 ? glm::normalize(axis) : glm::vec3(0, 1, 0)) {}

float SwingClip::AngleAt(float time) const {
    // From -30 to 30 over a period of 4: -30 at time 0, 0 at 1, 30 at 2, back to -30 at 4.
    return from_ + (to_ - from_) * Wave(time, length());
}

AnimationPose SwingClip::Sample(float time) const {
    return {glm::vec3(0.f), AxisAngle(AngleAt(time), axis_)};
}

BobClip::BobClip(std::string name, float period, float height, float leanDegrees, float swayDegrees)
    : AnimationClip(std::move(name), period, true),
      height_(height),
      lean_(leanDegrees),
      sway_(swayDegrees) {}

AnimationPose BobClip::Sample(float time) const {
    const float phase = length() > 0 ? kTwoPi * time / length() : 0;
    AnimationPose pose;
    pose.position.y = height_ * Wave(time, length());
    // The roll is a full sine per period, so it is zero at the top of the rise and peaks on
    // opposite sides at one and three quarters.
    pose.rotation = AxisAngle(lean_, {1, 0, 0}) * AxisAngle(sway_ * std::sin(phase), {0, 0, 1});
    return pose;
}

MoveClip::MoveClip(std::string name, float duration, const glm::vec3& offset,
                   const glm::vec3& eulerDegrees, Easing easing)
    : AnimationClip(std::move(name), duration, false),
      offset_(offset),
      turn_(Transform::Euler(eulerDegrees)),
      easing_(easing) {}

AnimationPose MoveClip::Sample(float time) const {
    // A clip without duration is at its end from the first sample.
    float f = length() > 0 ? std::clamp(time / length(), 0.f, 1.f) : 1.f;
    // Eases in and out while keeping 0, 0.5 and 1 in place: 0.25 becomes about 0.156.
    if (easing_ == Easing::Smooth) f = f * f * (3.f - 2.f * f);
    return {offset_ * f, glm::slerp(glm::quat(1, 0, 0, 0), turn_, f)};
}

ValueClip::ValueClip(std::string name, float duration, float from, float to, Setter setter)
    : AnimationClip(std::move(name), duration, false),
      from_(from),
      to_(to),
      setter_(std::move(setter)) {}

float ValueClip::ValueAt(float time) const {
    const float f = length() > 0 ? std::clamp(time / length(), 0.f, 1.f) : 1.f;
    return from_ + (to_ - from_) * f;
}

void ValueClip::Apply(GameObject& target, float time) const {
    // Calling an empty std::function would throw, so a clip without a setter does nothing.
    if (setter_) setter_(target, ValueAt(time));
}

}  // namespace engine
