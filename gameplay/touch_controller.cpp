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
}

void TouchController::OnPointerDown(const ui::PointerEventData&) {
    if (!player || player->isFiring || !shortClick) return;
    player->Shoot();
    shortClick = false;
    temps = 0;
}

void TouchController::OnBeginDrag(const ui::PointerEventData& data) {
    steering_ = false;
    if (!player || player->isFiring || !longClick) return;
    steering_ = true;
    initialPosition = data.position;
    player->MoveFlag = true;
    if (player->anim) player->anim->SetBool("isRuning", true);
    if (RotaterAnim) RotaterAnim->SetEnabled(false);
    player->isAimRay = false;
}

void TouchController::OnDrag(const ui::PointerEventData& data) {
    // A drag refused at its start stays refused: initialPosition belongs to an older drag.
    if (!steering_ || !player || player->isFiring || !longClick) return;
    const glm::vec2 d = data.position - initialPosition;
    if (glm::length(d) < 1e-4f) return;  // no direction yet: keep the heading
    const glm::vec2 n = glm::normalize(d);
    player->RotateCharacter(glm::vec3(n.x, 0.f, n.y));
}

void TouchController::OnEndDrag(const ui::PointerEventData&) {
    steering_ = false;
    if (!player) return;
    player->MoveFlag = false;
    longClick = false;
    if (player->anim) player->anim->SetBool("isRuning", false);
    if (player->isPlayerTurn) {
        if (RotaterAnim) RotaterAnim->SetEnabled(true);
        player->isAimRay = true;
    } else if (Transform* parent = player->transform()->parent()) {
        parent->SetRotation(glm::quat(1, 0, 0, 0));
    }
    temps = 0;
}
