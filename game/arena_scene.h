#pragma once
// The gameplay scene "GamePlay": the arena, the three player characters, the templates the level
// controller clones, the touch area and the HUD.
#include "game/arena_config.h"

// Registers the scene and its templates for this arena.
void RegisterArena(const ArenaConfig& config);
