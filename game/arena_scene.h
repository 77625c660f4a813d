#pragma once
// The content of the gameplay screen of the scene "GamePlay": the arena, the three player
// characters, the templates the level controller clones, the touch area and the HUD.
#include <functional>

#include "game/arena_config.h"
#include "platform/core/game_object.h"

// Registers the arena's templates and returns the builder that fills a gameplay screen with it.
std::function<void(engine::GameObject* screen)> RegisterArena(const ArenaConfig& config);
