/*
 * Plays the game by feeding pointer events. Update releases a held press, answers dialogs and ads,
 * taps the play button when there is no level, and otherwise follows the level to its result.
 * Decide runs apart from it in the render phase and picks the moment to fire by tracing the shot
 * with Predict. Both start nothing new while pressed_ is set or the frame count is below
 * quietUntil_, so one action ends before the next begins.
 */
#include "game/autoplay.h"

#include <cstdio>

#include "gameplay/bullet.h"
#include "gameplay/layers.h"
#include "gameplay/raycast_reflection.h"
#include "kit/save/save_data.h"
#include "platform/core/application.h"
#include "platform/physics/physics.h"
#include "platform/services/simulated_ad_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"

using namespace engine;

namespace {

constexpr int kMaxSegments = 10;
constexpr long kSettleFrames = 90;
constexpr float kAdLookSeconds = 1.5f;
constexpr float kResultLookSeconds = 2.f;

int ShotMask() {
    int mask = ~0;
    for (int layer : {GameLayers::Boundary, GameLayers::Bullet, GameLayers::PassableHurdle,
                      GameLayers::PlayerBody})
        mask &= ~(1 << layer);
    return mask;
}

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    // A vector with hardly any horizontal part is returned unnormalised, since its length is too
    // close to zero to divide by.
    return glm::length(v) > 1e-6f ? glm::normalize(v) : v;
}

}  // namespace

// Follows the ray from bounce to bounce and reports the first figure it meets. No hit within 80
// units, the player's own character, a spent budget and the segment limit all count as Neutral.
Autoplay::Outcome Autoplay::Predict(const glm::vec3& origin, const glm::vec3& direction, int budget,
                                    float radius) {
    glm::vec3 p = origin;
    glm::vec3 d = Flat(direction);
    int power = budget;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        RaycastHit hit;
        if (!Physics::Raycast(p, d, hit, 80.f, ShotMask(), QueryTriggerInteraction::Ignore))
            return Outcome::Neutral;
        GameObject* o = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!o) return Outcome::Neutral;
        if (o->CompareTag(GameTags::Enemy)) return Outcome::HitsEnemy;
        if (o->CompareTag(GameTags::PlayerTeam)) return Outcome::HitsOwnTeam;
        if (o->CompareTag(GameTags::Player)) return Outcome::Neutral;
        // Surfaces tagged Bounce use up power: with a budget of 2 the first leaves 1 and the
        // second ends the path. Untagged ones reflect at no cost, so kMaxSegments is what bounds
        // the loop there.
        if (o->CompareTag(GameTags::Bounce) && --power <= 0) return Outcome::Neutral;
        // The bullet's centre turns a radius short of the surface.
        const glm::vec3 n = Flat(hit.normal);
        const float along = std::abs(glm::dot(d, n));
        // Stepping back radius / along puts the centre one radius from the surface: at 45 degrees
        // along is about 0.71, so a radius of 0.18 steps back about 0.25. A grazing hit skips the
        // step, which would be huge, and the push along n keeps the next ray off the surface.
        p = hit.point - d * (along > 1e-3f ? radius / along : 0.f) + n * 1e-3f;
        d = Flat(Reflect(d, n));
    }
    return Outcome::Neutral;
}

void Autoplay::Awake() {
    // The callback captures this, so the handle is kept for OnDestroy to remove the system before
    // the object is gone.
    system_ = Engine::Current().AddSystem(Phase::Render, [this] {
        if (isActiveAndEnabled()) Decide();
    });
}

void Autoplay::OnDestroy() {
    if (Engine::Exists()) Engine::Current().RemoveSystem(system_);
}

void Autoplay::Press(bool down) {
    Press(down, {Screen::width() * 0.5f, Screen::height() * 0.5f});
}

void Autoplay::Press(bool down, glm::vec2 at) {
    pressed_ = down;
    // The input takes one event a frame; wait until this one has been seen before the next.
    quietUntil_ = Time::frameCount() + 2;
    // A release reuses the place of its press, so both land on the same target. A shot pressed in
    // frame 100 is released in 101, and nothing more is pressed before 103.
    if (down) pressAt_ = at;
    Input::FeedPointer({down ? PointerEventType::Down : PointerEventType::Up, pressAt_});
}

// True means that a press was sent. A target that is absent or not interactable gives false, so
// callers can go on to the next name.
bool Autoplay::Tap(const char* name) {
    GameObject* target = GameObject::Find(name);
    if (!target) return false;
    if (auto* button = target->GetComponent<ui::Selectable>(); button && !button->IsInteractable())
        return false;
    Press(true, ui::ScreenRectOf(target).center());
    // Screens change under a fade and dialogs settle: look again only a moment later.
    quietUntil_ = Time::frameCount() + kSettleFrames;
    return true;
}

bool Autoplay::AnswerConsent() {
    if (!GameObject::Find("AcceptButton")) return false;
    // One control per call: a toggle that is off is tapped and checked again later, and the accept
    // button follows once neither is left off.
    for (const char* name : {"PrivacyToggle", "ConsentToggle"}) {
        GameObject* o = GameObject::Find(name);
        auto* toggle = o ? o->GetComponent<ui::Toggle>() : nullptr;
        if (toggle && !toggle->isOn()) return Tap(name);
    }
    Tap("AcceptButton");
    return true;
}

bool Autoplay::WaitOutAd() {
    auto* sdk = dynamic_cast<services::SimulatedAdSdk*>(
        Engine::Current().services().Find<services::AdSdk>());
    GameObject* ad = sdk ? sdk->fullScreenView() : nullptr;
    if (!ad) {
        adOpenSince_ = -1;
        return false;
    }
    // Headless runs close their test ads by themselves; in a window the bot closes them, after
    // a look, as a player would.
    if (adOpenSince_ < 0) adOpenSince_ = Time::unscaledTime();
    ui::Button* close = sdk->closeButton();
    if (!Application::isHeadless() && close && close->IsInteractable() &&
        Time::unscaledTime() - adOpenSince_ > kAdLookSeconds) {
        Press(true, ui::ScreenRectOf(close->gameObject()).center());
        quietUntil_ = Time::frameCount() + kSettleFrames;
    }
    // True for as long as the ad is up, whether or not it was just tapped, which keeps Update from
    // acting on the screens beneath.
    return true;
}

void Autoplay::Update() {
    // A press lasts one frame, so every release is a quick one that arms the next press.
    if (pressed_ && Time::frameCount() >= quietUntil_ - 1) Press(false);
    if (pressed_ || Time::frameCount() < quietUntil_) return;
    if (AnswerConsent() || WaitOutAd()) return;
    auto* level = FindObjectOfType<AppController>();
    if (!level) {
        // Off the level: the bot has played its levels once the last one's result is left.
        if (played_ >= levels && left_) {
            Application::Quit();
            return;
        }
        Tap("PlayButton");
        return;
    }
    FollowLevel(level);
}

void Autoplay::FollowLevel(AppController* level) {
    if (level->InstanceId() != levelId_) {
        // Another instance means another level, so the per-level state begins afresh. The number
        // is read now and kept for the report; without a save it is 1.
        levelId_ = level->InstanceId();
        const auto& save = Quillmark::Lumora::Generic::SaveData::Instance.get();
        levelNumber_ = save ? save->Level : 1;
        reported_ = left_ = false;
        resultShownAt_ = -1;
        shots_ = 0;
        turnStarted_ = -1;
    }
    if (!reported_ && (level->gameIsWin || level->gameIsLoose)) {
        // Makes each level count and print once, and also stops Decide from shooting after the
        // end.
        reported_ = true;
        ++played_;
        std::printf("autoplay: %s level %d\n", level->gameIsWin ? "won" : "lost", levelNumber_);
        std::fflush(stdout);
        Log::Info("autoplay: " + std::to_string(shots_) + " shots in " +
                  std::to_string(Time::time()) + " s of game time, " +
                  std::to_string(level->EnemyTeamSize) + " enemy team members and " +
                  std::to_string(level->PlayerTeamSize) + " team members left");
    }
    if (reported_) LeaveResult();
}

void Autoplay::LeaveResult() {
    if (!GameObject::Find("NextButton") && !GameObject::Find("RetryButton")) {
        resultShownAt_ = -1;
        return;
    }
    // A player reads the result before moving on.
    if (resultShownAt_ < 0) resultShownAt_ = Time::unscaledTime();
    if (Time::unscaledTime() - resultShownAt_ < kResultLookSeconds) return;
    // The revive offer is declined; then the result is left the way on.
    if (Tap("NoThanksButton")) return;
    // Update quits only when left_ is set as well as the level count reached, so the flag waits
    // for a tap that was really sent.
    if (Tap("NextButton") || Tap("RetryButton")) left_ = true;
}

void Autoplay::Decide() {
    if (pressed_ || reported_ || Time::frameCount() < quietUntil_) return;
    // Nothing is shot under a dialog or an ad.
    if (GameObject::Find("AcceptButton")) return;
    GameObject* touchObj = GameObject::Find("TouchControl");
    auto* touch = touchObj ? touchObj->GetComponent<TouchController>() : nullptr;
    PlayerController* pc = touch ? touch->player.Get() : nullptr;
    if (!pc || !pc->isPlayerTurn || pc->isFiring || !pc->isAimRay) {
        // With no shot to take the clock is cleared, so the waiting below is measured afresh the
        // next time one is possible.
        turnStarted_ = -1;
        return;
    }
    if (turnStarted_ < 0) turnStarted_ = Time::time();
    if (!touch->shortClick) {  // arm: this press does nothing, its quick release arms the next
        Press(true);
        return;
    }
    Bullet* bullet = pc->Bullet ? pc->Bullet->GetComponent<Bullet>() : nullptr;
    Transform* muzzle = pc->Bullet ? pc->Bullet->transform()->parent() : nullptr;
    if (!bullet || !muzzle) return;
    // The arena scene turns automatic syncing off; without this call the rays would meet bodies
    // where the last physics step left them.
    if (!Physics::autoSyncTransforms()) Physics::SyncTransforms();
    const glm::vec3 origin = muzzle->position();
    const glm::vec3 forward = muzzle->forward();
    const float radius = 0.18f;
    // Two more rays run 0.162 to either side, close to the bullet's edge, since a shot whose
    // centre passes a team member can still clip one.
    const glm::vec3 side = Flat(glm::cross(glm::vec3(0, 1, 0), forward)) * radius * 0.9f;
    const Outcome centre = Predict(origin, forward, bullet->BulletPower, radius);
    const bool sidesSafe =
        Predict(origin + side, forward, bullet->BulletPower, radius) != Outcome::HitsOwnTeam &&
        Predict(origin - side, forward, bullet->BulletPower, radius) != Outcome::HitsOwnTeam;
    const float waited = Time::time() - turnStarted_;
    // An enemy in line is shot at once if the side rays miss the team. After patienceSeconds a
    // neutral shot will do, and after giveUpSeconds the bot fires whatever the prediction, so a
    // turn can't wait forever.
    const bool fire = (centre == Outcome::HitsEnemy && sidesSafe) ||
                      (waited > patienceSeconds && centre != Outcome::HitsOwnTeam && sidesSafe) ||
                      waited > giveUpSeconds;
    if (fire) {
        ++shots_;
        Press(true);
    }
}
