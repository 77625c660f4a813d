#pragma once
// Procedural animation clips. A clip says, for a time within it, how far to move and turn the
// animated object from its own placement (an offset, applied on top of whatever else moves the
// object, such as a navigation agent), and may set other properties of the object.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {

class Animator;
class GameObject;

// An offset from the object's own local placement: position added, rotation applied after.
struct AnimationPose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

// Fires when playback passes normalizedTime (0..1 of one cycle), once per cycle. The animator
// calls `callback` when set, then OnAnimationEvent(function) of the receivers on its object.
struct AnimationEvent {
    float normalizedTime = 0;
    std::string function;
    std::function<void(Animator&)> callback;
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length, bool loop);
    virtual ~AnimationClip() = default;

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    AnimationClip& AddEvent(float normalizedTime, std::string function,
                            std::function<void(Animator&)> callback = {});
    const std::vector<AnimationEvent>& events() const { return events_; }

    // time is within [0, length].
    virtual AnimationPose Sample(float /*time*/) const { return {}; }
    virtual void Apply(GameObject& /*target*/, float /*time*/) const {}

  private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationEvent> events_;
};

// Turns back and forth about an axis: `from` at the start, `to` half a period later, eased at
// both ends (an aiming sweep). Loops.
class SwingClip : public AnimationClip {
  public:
    SwingClip(std::string name, float fromDegrees, float toDegrees, float period,
              const glm::vec3& axis = {0, 1, 0});
    float AngleAt(float time) const;
    AnimationPose Sample(float time) const override;

  private:
    float from_, to_;
    glm::vec3 axis_;
};

// Rises and falls by `height` once a period (never below the object's placement), leaning
// forward by a constant `lean` and rolling side to side by `sway` degrees: idle breathing or a
// run cycle. Loops.
class BobClip : public AnimationClip {
  public:
    BobClip(std::string name, float period, float height, float leanDegrees = 0,
            float swayDegrees = 0);
    AnimationPose Sample(float time) const override;

  private:
    float height_, lean_, sway_;
};

// Slides by `offset` and turns by `eulerDegrees` over `duration`, then holds (a gate opening).
class MoveClip : public AnimationClip {
  public:
    enum class Easing { Linear, Smooth };
    MoveClip(std::string name, float duration, const glm::vec3& offset,
             const glm::vec3& eulerDegrees = {0, 0, 0}, Easing easing = Easing::Smooth);
    AnimationPose Sample(float time) const override;

  private:
    glm::vec3 offset_;
    glm::quat turn_;
    Easing easing_;
};

// Drives one value linearly from `from` to `to` over `duration` through a setter on the object
// (a fade cover's opacity). Holds at the end.
class ValueClip : public AnimationClip {
  public:
    using Setter = std::function<void(GameObject&, float)>;
    ValueClip(std::string name, float duration, float from, float to, Setter setter);
    float ValueAt(float time) const;
    void Apply(GameObject& target, float time) const override;

  private:
    float from_, to_;
    Setter setter_;
};

}  // namespace engine
