#pragma once
// A bot that plays like a player, through the same pointer path a person uses. It accepts the
// consent dialog if it shows, taps Play on the main menu, and in a level taps when the predicted
// bouncing path, within the bullet's bounce budget, reaches an enemy team member (otherwise it
// waits for a better angle). It says how each level went, declines the revive offer, leaves the
// result through its next or retry button, waits out the ads (closing a test ad in a window) and
// quits once it has played its levels.
#include <cstdint>

#include "gameplay/app_controller.h"
#include "gameplay/touch_controller.h"

class Autoplay : public engine::Behaviour {
  public:
    // After this long on one turn without a winning angle, any shot that spares the team will do.
    float patienceSeconds = 12;
    // After this long, any shot at all.
    float giveUpSeconds = 30;
    // Levels to play before quitting.
    int levels = 1;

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
    // Taps the middle of the named object when it is on screen (and, being a button, pressable).
    bool Tap(const char* name);
    bool AnswerConsent();
    bool WaitOutAd();
    void FollowLevel(AppController* level);
    void LeaveResult();

    uint64_t system_ = 0;
    bool pressed_ = false;
    long quietUntil_ = 0;
    glm::vec2 pressAt_{0.f};
    float turnStarted_ = -1;
    int shots_ = 0;
    // The level in play: which one, the level number it started on, how far the bot is with it.
    uint64_t levelId_ = 0;
    int levelNumber_ = 0;
    bool reported_ = false;
    bool left_ = false;
    int played_ = 0;
    float adOpenSince_ = -1;
    float resultShownAt_ = -1;
};
