/*
 * Holds the arena's values in plain records and ties each member to its JSON key. Every record has
 * a Fields template that hands key and member to a visitor, so one list serves both the search for
 * missing keys and the typed read. ArenaConfig nests the smaller records, and JsonCodec covers
 * glm::vec3, which has no Fields of its own. The initialisers are only starting values, since
 * FromText refuses a file that lacks one of ArenaConfig's own keys.
 */
#pragma once
// The arena's tunable values, read from "arena/Arena.json" in the packaged resources. Every key
// is required and every value has a range: a missing, wrongly typed or out-of-range value is an
// error that names the file, the field and, for a range, the values it allows.
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/json_mapper.h"

namespace data {
// This specialisation must be declared before any code that maps a glm::vec3, so it stands ahead
// of the records.
template <>
struct JsonCodec<glm::vec3> {
    static Json Write(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static bool Read(const Json& j, glm::vec3& out, std::string& problem) {
        // The type and size tests come first, so j[0] to j[2] are read only when they exist. On
        // failure out is left untouched.
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
            !j[2].is_number()) {
            problem = "expected [x, y, z]";
            return false;
        }
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return true;
    }
};
}  // namespace data

// The floor's extent in x and z; the range checks take its surface as y = 0.
struct ArenaRect {
    float MinX = 0, MaxX = 0, MinZ = 0, MaxZ = 0;
    // The visitor receives a mutable reference, so it can fill the member as well as inspect it.
    template <class V>
    void Fields(V& v) {
        v("MinX", MinX);
        v("MaxX", MaxX);
        v("MinZ", MinZ);
        v("MaxZ", MaxZ);
    }
};

// Limits that BuildEnemyLeader copies into the leader's Ai. They must lie on the floor, with each
// maximum at least 0.5 above its minimum.
struct WanderRect {
    float xMinPos = 0, xMaxPos = 0, zMinPos = 0, zMaxPos = 0;
    template <class V>
    void Fields(V& v) {
        v("xMinPos", xMinPos);
        v("xMaxPos", xMaxPos);
        v("zMinPos", zMinPos);
        v("zMaxPos", zMaxPos);
    }
};

struct DiamondPlacement {
    glm::vec3 Start{0.f};
    glm::vec3 Destination{0.f};
    float Speed = 0;
    template <class V>
    void Fields(V& v) {
        v("Start", Start);
        v("Destination", Destination);
        v("Speed", Speed);
    }
};

// The position in Characters is the character's index. Colour also tints the team member of the
// same index, mixed 35% into TeamColour.
struct CharacterLook {
    std::string Name;
    glm::vec3 Colour{1.f};
    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("Colour", Colour);
    }
};

struct ArenaConfig {
    // Has no extension; Load adds ".json" for the search and for error messages.
    static constexpr const char* kResourcePath = "arena/Arena";
    static constexpr size_t kLargestTeam = 6;
    static constexpr size_t kLargestEnemyTeam = 12;
    // The fewest entries Characters may have; the range check allows up to 16.
    static constexpr size_t kCharacters = 3;

    ArenaRect Floor;
    float WallThickness = 1, WallHeight = 1, GateWidth = 3, FinishDepth = 3;
    glm::vec3 PlayerStart{0.f}, PlayerGatePos{0.f};
    // The player's side runs from Floor.MinZ up to this z, and PlayerStart must lie within it.
    float BoundaryZ = 0;
    std::vector<glm::vec3> PlayerTeamPos, EnemyTeamPos;
    glm::vec3 EnemyPos{0.f};
    std::vector<glm::vec3> PowerUpPos, HurdleSlots;
    float HurdleRadius = 0.5f, HurdleHeight = 1;
    WanderRect Wander;
    float WalkRadius = 4, EnemyMoveSpeed = 2, EnemyAgentSpeed = 3, EnemyBulletPower = 3;
    // Also the budget of the drawn aim line, so changing it alters the shot and its preview
    // together.
    int BulletPower = 3;
    float BulletSpeed = 40, BulletRadius = 0.2f, MoveSpeed = 4, RotationSpeed = 6, RunnerSpeed = 4;
    // Base sizes that the builders scale: a radius of 0.4 gives the player's capsule 0.44 and the
    // leader's 0.46.
    float FigureRadius = 0.4f, FigureHeight = 1.6f;
    int PreviewReflections = 2;
    // PreviewDistance sets both the distance of the reflected ray and the reach of the aim line.
    // MaxFlightSeconds applies to the player's and the leader's bullets alike.
    float PreviewDistance = 40, MaxFlightSeconds = 12;
    std::vector<DiamondPlacement> Diamonds;
    std::vector<CharacterLook> Characters;
    glm::vec3 EnemyColour{1.f}, TeamColour{1.f}, WallColour{1.f}, HurdleColour{1.f},
        FloorColour{1.f};

    // A new member needs a line here, or it keeps its initialiser and its key is neither required
    // nor read. The order decides which missing key is reported first.
    template <class V>
    void Fields(V& v) {
        v("Floor", Floor);
        v("WallThickness", WallThickness);
        v("WallHeight", WallHeight);
        v("GateWidth", GateWidth);
        v("FinishDepth", FinishDepth);
        v("PlayerStart", PlayerStart);
        v("PlayerGatePos", PlayerGatePos);
        v("BoundaryZ", BoundaryZ);
        v("PlayerTeamPos", PlayerTeamPos);
        v("EnemyTeamPos", EnemyTeamPos);
        v("EnemyPos", EnemyPos);
        v("PowerUpPos", PowerUpPos);
        v("HurdleSlots", HurdleSlots);
        v("HurdleRadius", HurdleRadius);
        v("HurdleHeight", HurdleHeight);
        // The key differs from the member's name; error messages use the key.
        v("WanderRect", Wander);
        v("WalkRadius", WalkRadius);
        v("EnemyMoveSpeed", EnemyMoveSpeed);
        v("EnemyAgentSpeed", EnemyAgentSpeed);
        v("EnemyBulletPower", EnemyBulletPower);
        v("BulletPower", BulletPower);
        v("BulletSpeed", BulletSpeed);
        v("BulletRadius", BulletRadius);
        v("MoveSpeed", MoveSpeed);
        v("RotationSpeed", RotationSpeed);
        v("RunnerSpeed", RunnerSpeed);
        v("FigureRadius", FigureRadius);
        v("FigureHeight", FigureHeight);
        v("PreviewReflections", PreviewReflections);
        v("PreviewDistance", PreviewDistance);
        v("MaxFlightSeconds", MaxFlightSeconds);
        v("Diamonds", Diamonds);
        v("Characters", Characters);
        v("EnemyColour", EnemyColour);
        v("TeamColour", TeamColour);
        v("WallColour", WallColour);
        v("HurdleColour", HurdleColour);
        v("FloorColour", FloorColour);
    }

    // Reads and checks the packaged arena; on failure *error names the file and the field.
    static std::optional<ArenaConfig> Load(std::string* error);
    // Works on text alone; file serves only as a label in errors, and error may be null.
    static std::optional<ArenaConfig> FromText(const std::string& text, const std::string& file,
                                               std::string* error);
};
