#pragma once
// Surface properties of a collider. When two colliders touch, each value is combined from both
// materials; if their combine modes differ, the higher one in the order Average < Minimum <
// Multiply < Maximum wins.
//
// A perfectly bouncing bullet: bounciness 1, friction 0, bounceCombine Maximum, frictionCombine
// Minimum, bounceThreshold 0. It then keeps its speed off any surface, whatever that surface's
// own material says.
#include <string>

namespace engine {

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    std::string name;
    float bounciness = 0.f;  // 0 = no bounce, 1 = keeps the normal speed
    float friction = 0.6f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    // Approach speeds below this do not bounce (so resting contacts stay at rest). Combined as
    // the minimum of both materials.
    float bounceThreshold = 1.f;

    // The value two materials give together.
    static float Combine(float a, PhysicMaterialCombine modeA, float b,
                         PhysicMaterialCombine modeB);
};

}  // namespace engine
