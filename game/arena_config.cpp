/*
 * Turns arena JSON into a complete, range-checked ArenaConfig, or into one line of error text.
 * Load locates the packaged resource and passes its text to FromText, which runs three passes in a
 * fixed order: MissingKeys looks for absent keys, data::FromJson fills the members, and
 * CheckRanges judges the values. The order matters, because the range checks only mean something
 * once the members hold the file's own values. The first failure ends the work, so a caller gets
 * either a config that passed all three or no config at all.
 */
#include "game/arena_config.h"

#include <algorithm>
#include <sstream>

#include "platform/core/resources_json.h"

namespace {

// Collects the keys a record declares that the JSON object lacks, one level down into nested
// records, so a forgotten value is reported rather than silently defaulted.
struct MissingKeys {
    // Both references must outlive this visitor. Nested visitors append to the same list, so
    // missing keys come out in the order in which Fields names them.
    const data::Json& object;
    std::string prefix;
    std::vector<std::string>& missing;

    template <class F>
    void operator()(std::string_view key, F& field) {
        auto it = object.find(key);
        if (it == object.end()) {
            missing.push_back(prefix + std::string(key));
            return;
        }
        // Only records have a Fields method, so numbers, vectors and the elements of lists are not
        // looked into here.
        if constexpr (requires(F & f, MissingKeys & m) { f.Fields(m); }) {
            // A record's key holding something other than an object is passed over here and left
            // to the typed read that follows in FromText.
            if (it->is_object()) {
                // The prefix grows by one level: under "Floor" it becomes "Floor.", so an absent
                // MinX is reported as "Floor.MinX".
                MissingKeys inner{*it, prefix + std::string(key) + ".", missing};
                field.Fields(inner);
            }
        }
    }
};

// A stream prints six significant digits without trailing zeros, so 0.1f widened to double reads
// as 0.1 in a message.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string Point(const glm::vec3& p) {
    return "(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")";
}

// An axis-aligned box with both ends included, so a point exactly on the floor's edge still counts
// as inside.
struct Box {
    glm::vec3 min, max;
    bool Holds(const glm::vec3& p) const {
        // The comparison is negated as a whole because comparisons with NaN are false: a NaN
        // coordinate therefore fails instead of slipping through.
        for (int i = 0; i < 3; ++i)
            if (!(p[i] >= min[i] && p[i] <= max[i])) return false;
        return true;
    }
    std::string Text() const {
        return "x " + Number(min.x) + " to " + Number(max.x) + ", y " + Number(min.y) + " to " +
               Number(max.y) + ", z " + Number(min.z) + " to " + Number(max.z);
    }
};

// Keeps the first value found outside its range, as "field KEY must ..., is VALUE". Values that
// others are measured against (the floor, the figure's size) are checked before those others.
class Ranges {
  public:
    const std::string& problem() const { return problem_; }

    // Both limits are included. Floats widen to double exactly, and 0.1f is slightly above 0.1, so
    // a file value equal to a lower limit of 0.1 passes.
    void Value(const std::string& key, double v, double lo, double hi) {
        // Written so that NaN fails too.
        if (!problem_.empty() || (v >= lo && v <= hi)) return;
        problem_ = "field " + key + " must be between " + Number(lo) + " and " + Number(hi) +
                   ", is " + Number(v);
    }
    void Place(const std::string& key, const glm::vec3& p, const Box& box, const char* where) {
        if (!problem_.empty() || box.Holds(p)) return;
        problem_ = "field " + key + " must lie " + where + " (" + box.Text() + "), is " + Point(p);
    }
    // Treats the colour as a point in the unit cube, so Box supplies the test for all three
    // channels.
    void Colour(const std::string& key, const glm::vec3& c) {
        if (!problem_.empty() || Box{glm::vec3(0.f), glm::vec3(1.f)}.Holds(c)) return;
        problem_ =
            "field " + key + " must have red, green and blue between 0 and 1, is " + Point(c);
    }
    // Both limits are included; with lo at 0 an empty list passes.
    template <class T>
    void Count(const std::string& key, const std::vector<T>& list, size_t lo, size_t hi,
               const char* what) {
        if (!problem_.empty() || (list.size() >= lo && list.size() <= hi)) return;
        problem_ = "field " + key + " needs " + std::to_string(lo) + " to " + std::to_string(hi) +
                   " " + what + ", has " + std::to_string(list.size());
    }
    void Name(const std::string& key, const std::string& name, size_t longest) {
        if (!problem_.empty() || (!name.empty() && name.size() <= longest)) return;
        problem_ = "field " + key + " must be 1 to " + std::to_string(longest) +
                   " characters long, has " + std::to_string(name.size());
    }

  private:
    // Empty as long as every check has passed. Once set it is not overwritten, since each check
    // returns early when it holds text.
    std::string problem_;
};

// Bounds that keep the arena playable and its cost small: the floor, the walls and the finish
// corridor must fit the figures, every place must lie where the scene puts things, and every
// count, speed and size stays within what a level on a phone needs.
std::string CheckRanges(const ArenaConfig& c) {
    constexpr float kFar = 100;  // largest floor coordinate
    constexpr float kHigh = 10;  // highest point above the floor
    constexpr size_t kMostPlaces = 64;
    Ranges r;
    const ArenaRect& f = c.Floor;
    // These four limits keep the origin on the floor, at least 2 from either side and 4 from
    // either end.
    r.Value("Floor.MinX", f.MinX, -kFar, -2);
    r.Value("Floor.MaxX", f.MaxX, 2, kFar);
    r.Value("Floor.MinZ", f.MinZ, -kFar, -4);
    r.Value("Floor.MaxZ", f.MaxZ, 4, kFar);
    r.Value("WallThickness", c.WallThickness, 0.1, 5);
    r.Value("WallHeight", c.WallHeight, 0.1, kHigh);
    // Checked before GateWidth, whose lower limit is four radii: a radius of 0.4 asks for a gate
    // at least 1.6 wide.
    r.Value("FigureRadius", c.FigureRadius, 0.1, 2);
    r.Value("FigureHeight", c.FigureHeight, 0.2, 5);
    // The gate sits at x = 0 and lets figures through side by side.
    r.Value("GateWidth", c.GateWidth, 4 * c.FigureRadius, 2 * std::min(-f.MinX, f.MaxX));
    r.Value("FinishDepth", c.FinishDepth, 1, 20);
    // Leaves a strip at least 1 deep on either side of the boundary.
    r.Value("BoundaryZ", c.BoundaryZ, f.MinZ + 1, f.MaxZ - 1);
    // The boxes below are derived from the values checked so far, so there is no point in going on
    // once one of them has failed.
    if (!r.problem().empty()) return r.problem();

    const Box floor{{f.MinX, 0, f.MinZ}, {f.MaxX, kHigh, f.MaxZ}};
    const Box playerSide{{f.MinX, 0, f.MinZ}, {f.MaxX, kHigh, c.BoundaryZ}};
    // The corridor lies beyond the floor's low-z edge: with GateWidth 3, FinishDepth 3 and MinZ -8
    // it covers x -1.5 to 1.5 and z -11 to -8.
    const Box corridor{{-c.GateWidth / 2, 0, f.MinZ - c.FinishDepth},
                       {c.GateWidth / 2, kHigh, f.MinZ}};
    // The floor widened by the walls, and by the corridor at the low-z end: MinZ -8, thickness 1
    // and depth 3 give -12.
    const Box arena{{f.MinX - c.WallThickness, 0, f.MinZ - c.WallThickness - c.FinishDepth},
                    {f.MaxX + c.WallThickness, kHigh, f.MaxZ + c.WallThickness}};
    r.Place("PlayerStart", c.PlayerStart, playerSide, "on the player's side of the floor");
    r.Place("PlayerGatePos", c.PlayerGatePos, corridor, "in the finish corridor");
    r.Place("EnemyPos", c.EnemyPos, floor, "on the floor");
    // Checks the list's length first, then each position, which is named by its index, as in
    // "HurdleSlots[2]".
    auto places = [&](const char* key, const std::vector<glm::vec3>& list, size_t fewest) {
        r.Count(key, list, fewest, kMostPlaces, "positions");
        for (size_t i = 0; i < list.size(); ++i)
            r.Place(std::string(key) + "[" + std::to_string(i) + "]", list[i], floor,
                    "on the floor");
    };
    // Each team's list must offer at least as many places as that team's largest size.
    places("PlayerTeamPos", c.PlayerTeamPos, ArenaConfig::kLargestTeam);
    places("EnemyTeamPos", c.EnemyTeamPos, ArenaConfig::kLargestEnemyTeam);
    places("PowerUpPos", c.PowerUpPos, 1);
    places("HurdleSlots", c.HurdleSlots, 1);
    r.Value("HurdleRadius", c.HurdleRadius, 0.1, 3);
    r.Value("HurdleHeight", c.HurdleHeight, 0.1, kHigh);

    // The wander rectangle lies on the floor and has room inside it.
    const WanderRect& w = c.Wander;
    // The minimum stops 0.5 short of the floor's far edge so that the maximum, at least 0.5 above
    // it, still fits: with MaxX 8, xMinPos may reach 7.5 and xMaxPos must then be 8.
    r.Value("WanderRect.xMinPos", w.xMinPos, f.MinX, f.MaxX - 0.5);
    r.Value("WanderRect.xMaxPos", w.xMaxPos, w.xMinPos + 0.5, f.MaxX);
    r.Value("WanderRect.zMinPos", w.zMinPos, f.MinZ, f.MaxZ - 0.5);
    r.Value("WanderRect.zMaxPos", w.zMaxPos, w.zMinPos + 0.5, f.MaxZ);
    r.Value("WalkRadius", c.WalkRadius, 0.5, 50);
    r.Value("EnemyMoveSpeed", c.EnemyMoveSpeed, 0, 20);
    r.Value("EnemyAgentSpeed", c.EnemyAgentSpeed, 0.1, 20);
    r.Value("EnemyBulletPower", c.EnemyBulletPower, 1, 100);
    r.Value("BulletPower", c.BulletPower, 1, 100);
    r.Value("BulletSpeed", c.BulletSpeed, 1, 150);
    r.Value("BulletRadius", c.BulletRadius, 0.05, 1);
    r.Value("MoveSpeed", c.MoveSpeed, 0.1, 20);
    r.Value("RotationSpeed", c.RotationSpeed, 0.1, 100);
    r.Value("RunnerSpeed", c.RunnerSpeed, 0.1, 20);
    r.Value("PreviewReflections", c.PreviewReflections, 1, 32);
    r.Value("PreviewDistance", c.PreviewDistance, 1, 500);
    r.Value("MaxFlightSeconds", c.MaxFlightSeconds, 1, 120);

    r.Count("Diamonds", c.Diamonds, 0, 32, "diamonds");
    for (size_t i = 0; i < c.Diamonds.size(); ++i) {
        const std::string key = "Diamonds[" + std::to_string(i) + "].";
        // Measured against the arena and not the floor, so a diamond may start or end over a wall
        // or in the corridor.
        r.Place(key + "Start", c.Diamonds[i].Start, arena, "inside the arena");
        r.Place(key + "Destination", c.Diamonds[i].Destination, arena, "inside the arena");
        r.Value(key + "Speed", c.Diamonds[i].Speed, 0, 100);
    }
    // BuildPlayerCharacter and BuildTeamMember read Characters[index] directly, so the list needs
    // an entry for each index they are given.
    r.Count("Characters", c.Characters, ArenaConfig::kCharacters, 16, "characters");
    for (size_t i = 0; i < c.Characters.size(); ++i) {
        const std::string key = "Characters[" + std::to_string(i) + "].";
        r.Name(key + "Name", c.Characters[i].Name, 32);
        r.Colour(key + "Colour", c.Characters[i].Colour);
    }
    r.Colour("EnemyColour", c.EnemyColour);
    r.Colour("TeamColour", c.TeamColour);
    r.Colour("WallColour", c.WallColour);
    r.Colour("HurdleColour", c.HurdleColour);
    r.Colour("FloorColour", c.FloorColour);
    return r.problem();
}

}  // namespace

std::optional<ArenaConfig> ArenaConfig::FromText(const std::string& text, const std::string& file,
                                                 std::string* error) {
    // Accepts a null error pointer. *error is written only on failure, so after a success it keeps
    // its former content.
    auto fail = [&](const std::string& what) {
        if (error) *error = file + ": " + what;
        return std::nullopt;
    };
    std::string why;
    auto json = data::Parse(text, &why);
    if (!json) return fail(why);
    // MissingKeys looks keys up by name, which needs an object at the root.
    if (!json->is_object()) return fail("expected a JSON object");
    ArenaConfig config;
    std::vector<std::string> missing;
    MissingKeys check{*json, "", missing};
    // Fields serves here only to list the keys; this visitor leaves the members of config
    // unchanged.
    config.Fields(check);
    // Must come before the typed read, after which an absent key could no longer be told from a
    // default. Only the first is reported, as in "missing field Floor.MinX".
    if (!missing.empty()) return fail("missing field " + missing.front());
    if (!data::FromJson(*json, config, &why)) return fail("field " + why);
    const std::string outOfRange = CheckRanges(config);
    if (!outOfRange.empty()) return fail(outOfRange);
    return config;
}

std::optional<ArenaConfig> ArenaConfig::Load(std::string* error) {
    const auto file = engine::Resources::FindFile(kResourcePath, {".json"});
    // Built from the resource root and not from the search result, so that a file that was not
    // found can still be named.
    const std::string name =
        (engine::Resources::Root() / (std::string(kResourcePath) + ".json")).string();
    if (file.empty()) {
        if (error) *error = name + ": the arena file is missing";
        return std::nullopt;
    }
    std::string why;
    auto asset = engine::Resources::LoadJson(kResourcePath, &why);
    if (!asset) {
        if (error) *error = name + ": " + why;
        return std::nullopt;
    }
    // FromText puts the name in front of its own messages, so the error goes through unchanged.
    return FromText(asset->text, name, error);
}
