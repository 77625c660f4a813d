/*
 * Turns press timing and drag positions into steering of the player. Update classifies the press
 * from the time kept in temps, and a drag passes through BeginSteering to Steer only once
 * longClick is set. A drag that starts earlier is parked in waiting_, and either Update or OnDrag
 * picks it up. OnEndDrag reverses the run state that BeginSteering set.
 */
#include "gameplay/touch_controller.h"

#include "platform/ui/input.h"

using namespace engine;

void TouchController::Update() {
    const float now = Time::time();
    if (Input::GetMouseButtonDown(0)) temps = now;
    if (Input::GetMouseButtonUp(0) && now - temps < kTapSeconds) {
        shortClick = true;
        longClick = false;
    }
    if (Input::GetMouseButton(0) && now - temps > kTapSeconds) {
        shortClick = false;
        longClick = true;
    }
    // A finger that moved and then rests sends no further drag events, so the held-back drag is
    // started here from the last stored position.
    if (waiting_ && longClick && Input::GetMouseButton(0) && BeginSteering()) Steer(lastDrag_);
}

void TouchController::OnPointerDown(const ui::PointerEventData&) {
    if (!player || player->isFiring || !shortClick) return;
    player->Shoot();
    shortClick = false;
    temps = 0;
}

void TouchController::OnBeginDrag(const ui::PointerEventData& data) {
    steering_ = false;
    waiting_ = false;
    initialPosition = data.position;
    lastDrag_ = data.position;
    if (!player || player->isFiring) return;
    // Too early to tell from a tap: wait for the press to count as long.
    if (!longClick) {
        waiting_ = true;
        return;
    }
    BeginSteering();
}

bool TouchController::BeginSteering() {
    waiting_ = false;
    if (!player || player->isFiring || !longClick) return false;
    steering_ = true;
    player->MoveFlag = true;
    if (player->anim) player->anim->SetBool("isRuning", true);
    if (RotaterAnim) RotaterAnim->SetEnabled(false);
    player->isAimRay = false;
    return true;
}

void TouchController::OnDrag(const ui::PointerEventData& data) {
    lastDrag_ = data.position;
    if (waiting_ && longClick) BeginSteering();
    // A drag refused at its start stays refused.
    if (!steering_ || !player || player->isFiring || !longClick) return;
    Steer(data.position);
}

void TouchController::Steer(glm::vec2 to) {
    // Measured from where the drag began, not from the previous event, so only the direction of
    // the whole drag counts.
    const glm::vec2 d = to - initialPosition;
    if (glm::length(d) < 1e-4f) return;  // no direction yet: keep the heading
    const glm::vec2 n = glm::normalize(d);
    // Screen y becomes world z: a drag of (0, 50) gives the heading (0, 0, 1).
    player->RotateCharacter(glm::vec3(n.x, 0.f, n.y));
}

void TouchController::OnEndDrag(const ui::PointerEventData&) {
    steering_ = false;
    waiting_ = false;
    if (!player) return;
    player->MoveFlag = false;
    longClick = false;
    if (player->anim) player->anim->SetBool("isRuning", false);
    if (player->isPlayerTurn) {
        if (RotaterAnim) RotaterAnim->SetEnabled(true);
        player->isAimRay = true;
    } else if (Transform* parent = player->transform()->parent()) {
        // glm::quat takes w first, so this is the identity rotation.
        parent->SetRotation(glm::quat(1, 0, 0, 0));
    }
    temps = 0;
}
