#pragma once
// The layers and tags the shooter relies on.
namespace GameLayers {
constexpr int Default = 0;
constexpr int Runner = 8;      // team members on their way to the finish
constexpr int PlayerBody = 9;  // the player's character, kept in by the boundary
constexpr int Boundary = 10;   // the player's side's barrier
constexpr int Bullet = 11;
constexpr int Figure = 12;          // figures standing in the field, out of the preview's sight
constexpr int Wall = 17;            // walls; the preview sees them and the solid hurdles
constexpr int PassableHurdle = 19;  // hurdles while a power-up is in effect
}  // namespace GameLayers

namespace GameTags {
constexpr const char* Bounce = "Bounce";
constexpr const char* Player = "Player";
constexpr const char* PlayerTeam = "PlayerTeam";
constexpr const char* Enemy = "Enemy";
}  // namespace GameTags
