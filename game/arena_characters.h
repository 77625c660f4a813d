#pragma once
// The figures of the arena: the selectable player characters, built into the scene, and the
// templates the level controller clones each level (enemy leader, team members, power-up).
#include "game/arena_config.h"
#include "platform/core/game_object.h"

// One selectable character, inactive until chosen: the root carries the body, the navigation
// agent and the aim swing; its child "Character" is the figure the bullets and the finish see.
engine::GameObject* BuildPlayerCharacter(int index, const ArenaConfig& c);
// The enemy leader of a character's levels, with its aim, bullet and wandering AI.
engine::GameObject* BuildEnemyLeader(int index, const ArenaConfig& c);
engine::GameObject* BuildTeamMember(int index, const ArenaConfig& c);
engine::GameObject* BuildEnemyMember(int index, const ArenaConfig& c);
engine::GameObject* BuildPowerUp(const ArenaConfig& c);
