#pragma once
// What the shooter tells whoever shows and sounds it: a shot leaving its muzzle, a bounce, a
// figure taken out, the enemy leader leaving, a runner reaching the finish, the win and the
// loss. Each is announced just before the rules act on it (the figure is still in place and
// active), and a listener only looks: nothing it does may change the level.
#include <glm/vec3.hpp>

#include "platform/core/event.h"
#include "platform/core/game_object.h"

struct ShotFeedback {
    engine::Event<engine::GameObject* /*bullet*/> shot;
    engine::Event<engine::GameObject* /*bullet*/, glm::vec3 /*point*/> bounce;
    // `push` is the way the bullet was travelling, flattened onto the floor.
    engine::Event<engine::GameObject* /*figure*/, glm::vec3 /*push*/> figureHit;
    engine::Event<engine::GameObject* /*leader*/> leaderLeaves;
    engine::Event<engine::GameObject* /*runner*/> reachedFinish;
    engine::Event<> won;
    engine::Event<> lost;

    // The current run's announcer.
    static ShotFeedback& Get();
};
