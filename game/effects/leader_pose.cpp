/*
 * Eases the figure each frame towards the aim's rotation while the bot is stopped, and towards no
 * rotation otherwise.
 */
#include "game/effects/leader_pose.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

using namespace engine;

void LeaderPose::Start() {
    ai_.Reset(gameObject()->GetComponentInParent<Ai>());
}

void LeaderPose::LateUpdate() {
    const bool onItsTurn = ai_ && ai_->bot && ai_->bot->isStopped();
    const glm::quat target = onItsTurn && aim ? aim->localRotation() : glm::quat(1, 0, 0, 0);
    // Exponential easing keeps the pace independent of frame rate.
    const float t = 1.f - std::exp(-turnRate * Time::deltaTime());
    transform()->SetLocalRotation(glm::slerp(transform()->localRotation(), target, t));
}
