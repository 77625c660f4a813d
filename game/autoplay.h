#pragma once
// A bot that plays the player's turns through the same pointer path a person uses: it taps when
// the predicted bouncing path, within the bullet's bounce budget, reaches an enemy team member,
// and otherwise waits for a better angle. On the main menu it taps the play button. When the
// level ends it says how it went and quits.
#include <cstdint>

#include "gameplay/app_controller.h"
#include "gameplay/touch_controller.h"

class Autoplay : public engine::Behaviour {
  public:
    // After this long on one turn without a winning angle, any shot that spares the team will do.
    float patienceSeconds = 12;
    // After this long, any shot at all.
    float giveUpSeconds = 30;

    enum class Outcome { None, HitsEnemy, HitsOwnTeam, Neutral };
    // The predicted end of a shot from origin along direction with this bounce budget.
    static Outcome Predict(const glm::vec3& origin, const glm::vec3& direction, int budget,
                           float radius);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Decide();  // runs after the animation phase, when the aim is where a tap would find it
    void Press(bool down);
    void Press(bool down, glm::vec2 at);
    void PressPlay();

    uint64_t system_ = 0;
    bool pressed_ = false;
    bool reported_ = false;
    float turnStarted_ = -1;
    int shots_ = 0;
    long quietUntil_ = 0;
    long menuQuietUntil_ = 0;
    glm::vec2 pressAt_{0.f};
};
