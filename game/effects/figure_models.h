#pragma once
// The low-poly figures of the arena, built from the renderer's primitives. Every figure stands
// on its origin, 1.6 units tall, faces +Z and holds its gun at kGunY with its tip at kTip, so
// placing the muzzle there makes the shot leave the gun.
#include <glm/vec3.hpp>
#include <memory>

#include "platform/render/mesh_renderer.h"

namespace figures {

// The three selectable characters differ in build, headgear and gun as well as colour:
// 0 a broad brawler with a crest and a chunky blaster, 1 a slim scout in a pointed hood with a
// long rifle, 2 a stocky engineer with a peaked cap, goggles and tanks on the back.
std::shared_ptr<const engine::MeshModel> PlayerCharacter(int index, const glm::vec3& colour);
// A member of the player's team: the character's build and headgear in the team's colours.
std::shared_ptr<const engine::MeshModel> TeamMember(int index, const glm::vec3& colour);
// An enemy soldier: a round helmet with a glowing visor and shoulder plates.
std::shared_ptr<const engine::MeshModel> EnemySoldier(const glm::vec3& colour);
// The enemy leader: taller, armoured, with a gold crown, a cape, glowing eyes and a heavy gun.
std::shared_ptr<const engine::MeshModel> EnemyLeader(const glm::vec3& colour);
// The gold ring on the floor round the leader that marks it among its soldiers.
std::shared_ptr<const engine::MeshModel> LeaderMarker();

constexpr float kHeight = 1.6f;
constexpr float kGunY = 0.78f;
constexpr float kTip = 0.62f;
// The leader's heavy gun is held closer: at its size it would otherwise reach past its muzzle.
constexpr float kLeaderTip = 0.55f;
// How much larger than an ordinary figure the leader is drawn.
constexpr float kLeaderScale = 1.18f;

}  // namespace figures
