/*
 * Closes part of the remaining gap each frame, with the fraction clamped so it cannot overshoot.
 */
#include "gameplay/diamond_controller.h"

#include <algorithm>

using namespace engine;

void DiamondController::Update() {
    const float t = std::clamp(Time::deltaTime() * std::max(speed, 0.f), 0.f, 1.f);
    const glm::vec3 p = transform()->position();
    transform()->SetPosition(p + (destinationPoint - p) * t);
}
