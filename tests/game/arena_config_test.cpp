/*
 * Takes the arena shipped in the resources as a known good document and checks that the parser
 * refuses it once a single value is spoiled. Each case changes the parsed JSON, dumps it back to
 * text and hands that to ArenaConfig::FromText, so the test goes through the same text entry as a
 * file would. The first test is the baseline for the second: only while the untouched arena is
 * accepted can a refusal be put down to the changed value.
 */
#include "game/arena_config.h"

#include <gmock/gmock.h>

#include "support/temp_dir.h"

using testing::HasSubstr;
using testing::StartsWith;

namespace {

// A failed parse is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The empty object then keeps callers from dereferencing a missing result.
data::Json PackagedArena() {
    const std::string text =
        testing_support::ReadText(RICOCHET_SOURCE_DIR "/resources/arena/Arena.json");
    auto json = data::Parse(text, nullptr);
    EXPECT_TRUE(json);
    return json ? *json : data::Json::object();
}

TEST(ArenaConfigTest, ThePackagedArenaIsWithinEveryRange) {
    std::string error;
    EXPECT_TRUE(ArenaConfig::FromText(PackagedArena().dump(), "Arena.json", &error)) << error;
}

TEST(ArenaConfigTest, AValueOutOfItsRangeIsNamedWithTheRange) {
    using Json = data::Json;
    using Pointer = Json::json_pointer;
    auto many = [](size_t n, const Json& item) { return Json(std::vector<Json>(n, item)); };
    struct Case {
        const char* key;  // a JSON pointer into the arena
        Json value;
        // Matched as a substring, so a case may leave out the tail of the message, as the
        // FloorColour one does with the value found.
        const char* error;
    };
    const Case cases[] = {
        {"/PreviewReflections", 100000000,
         "field PreviewReflections must be between 1 and 32, is 1e+08"},
        {"/PreviewReflections", 0, "field PreviewReflections must be between 1 and 32, is 0"},
        {"/BulletPower", 0, "field BulletPower must be between 1 and 100, is 0"},
        {"/BulletSpeed", -3.0, "field BulletSpeed must be between 1 and 150, is -3"},
        {"/MaxFlightSeconds", 1e30, "field MaxFlightSeconds must be between 1 and 120, is 1e+30"},
        {"/FigureRadius", 0.0, "field FigureRadius must be between 0.1 and 2, is 0"},
        {"/Floor/MaxX", 5000.0, "field Floor.MaxX must be between 2 and 100, is 5000"},
        {"/GateWidth", 0.5, "field GateWidth must be between 1.68 and 12, is 0.5"},
        {"/BoundaryZ", 20.0, "field BoundaryZ must be between -13 and 13, is 20"},
        {"/WanderRect/xMaxPos", -5.5,
         "field WanderRect.xMaxPos must be between -4.5 and 6, is -5.5"},
        {"/PlayerTeamPos/2", Json::array({50, 0, 0}),
         "field PlayerTeamPos[2] must lie on the floor (x -6 to 6, y 0 to 10, z -14 to 14), is "
         "(50, 0, 0)"},
        {"/PlayerStart", Json::array({0, 0, 3}),
         "field PlayerStart must lie on the player's side of the floor (x -6 to 6, y 0 to 10, z "
         "-14 to -5.5), is (0, 0, 3)"},
        {"/PlayerGatePos", Json::array({0, 0, -10}),
         "field PlayerGatePos must lie in the finish corridor (x -1.5 to 1.5, y 0 to 10, z -17 "
         "to -14), is (0, 0, -10)"},
        {"/HurdleSlots", many(1000, Json::array({0, 0, 0})),
         "field HurdleSlots needs 1 to 64 positions, has 1000"},
        {"/PlayerTeamPos", many(3, Json::array({0, 0, -12})),
         "field PlayerTeamPos needs 6 to 64 positions, has 3"},
        {"/Diamonds/0/Speed", -1.0, "field Diamonds[0].Speed must be between 0 and 100, is -1"},
        {"/Characters/1/Colour", Json::array({2, 0, 0}),
         "field Characters[1].Colour must have red, green and blue between 0 and 1, is (2, 0, 0)"},
        {"/Characters/0/Name", "",
         "field Characters[0].Name must be 1 to 32 characters long, has 0"},
        {"/FloorColour", Json::array({0.2, -0.1, 0.3}),
         "field FloorColour must have red, green and blue between 0 and 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Json arena = PackagedArena();
        // The pointer replaces the whole value it names: /PlayerTeamPos/2 swaps one position,
        // while /PlayerTeamPos swaps the entire list for three. A fresh copy per case keeps
        // earlier bad values out of the message.
        arena[Pointer(c.key)] = c.value;
        std::string error;
        EXPECT_FALSE(ArenaConfig::FromText(arena.dump(), "Arena.json", &error));
        EXPECT_THAT(error, StartsWith("Arena.json: "));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

}  // namespace
