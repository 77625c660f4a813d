#pragma once
// The arena's feedback: listens to the shooter's announcements and answers each with what the
// player sees (muzzle flashes, bullet trails, sparks at bounces, a hit figure knocked down, the
// leader's exit, a shake and a flash of the screen, confetti for a win, a dark red hush for a
// loss). It only adds objects of its own, none with a collider, and never touches the level.
#include <map>

#include "game/effects/bullet_trail.h"
#include "game/effects/screen_flash.h"
#include "game/effects/screen_shake.h"
#include "game/effects/turn_banner.h"
#include "platform/core/core.h"

class ArenaEffects : public engine::Behaviour {
  public:
    engine::Ref<ScreenShake> shake;
    engine::Ref<ScreenFlash> flash;
    engine::Ref<TurnBanner> banner;
    // Where the win's confetti falls.
    glm::vec3 confettiMin{-6.f, 4.f, -16.f}, confettiMax{6.f, 7.f, 2.f};

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnShot(engine::GameObject* bullet);
    void OnBounce(engine::GameObject* bullet, const glm::vec3& point);
    void OnFigureHit(engine::GameObject* figure, const glm::vec3& push);
    void OnLeaderLeaves(engine::GameObject* leader);
    void OnReachedFinish(engine::GameObject* runner);
    void OnWon();
    void OnLost();
    BulletTrail* TrailFor(engine::GameObject* bullet);

    std::map<const engine::GameObject*, engine::Ref<BulletTrail>> trails_;
};
