/*
 * Tests the mapping between C++ records and JSON text in both directions. A record names its
 * members in a Fields template, which hands a visitor each key with a reference to the member; the
 * mapper drives that template to write and to read. The tests pin down the contract: fixed key
 * order and layout, absent keys that leave values alone, null for empty optionals and pointers,
 * and errors that name the key path and leave the record unchanged. A type without Fields can take
 * part through a JsonCodec specialization, as the colour type near the end does.
 */
#include "platform/data/json_mapper.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using data::FromJson;
using data::FromJsonText;
using data::Json;
using data::ToJson;
using data::ToJsonText;

// Stored as its number. The gap makes value and position differ: Hard has to be read from 7, not
// from 2.
enum class Difficulty : int32_t { Easy = 0, Normal = 1, Hard = 7 };

struct PlayerData {
    bool isUnlocked = false;
    int32_t Level = 1;
    float Speed = 0.5f;

    // One function serves both directions, since the visitor gets a reference it can read from or
    // assign to. The strings are the keys in the file and the order of the calls is the order in
    // the text, so changing either changes the saved form.
    template <class V>
    void Fields(V& v) {
        v("isUnlocked", isUnlocked);
        v("Level", Level);
        v("Speed", Speed);
    }
};

// Combines the shapes the mapper has to handle: integers of several widths, both floating types, a
// string, an enum, nested vectors, an optional, and shared pointers to a record and to a vector.
// Several tests rely on the defaults, for example Volume 0.7 and difficulty Normal.
struct SaveData {
    int32_t Level = 1;
    int64_t Coins = 0;
    uint8_t Lives = 3;
    float Volume = 0.7f;
    double PlayTime = 0.0;
    std::string Name = "Player";
    Difficulty difficulty = Difficulty::Normal;
    std::vector<PlayerData> PlayersData;
    std::optional<int32_t> BestScore;
    std::shared_ptr<PlayerData> Current;
    std::shared_ptr<std::vector<int32_t>> Unlocked;
    std::vector<std::vector<int32_t>> Grid;

    template <class V>
    void Fields(V& v) {
        v("Level", Level);
        v("Coins", Coins);
        v("Lives", Lives);
        v("Volume", Volume);
        v("PlayTime", PlayTime);
        v("Name", Name);
        v("difficulty", difficulty);
        v("PlayersData", PlayersData);
        v("BestScore", BestScore);
        v("Current", Current);
        v("Unlocked", Unlocked);
        v("Grid", Grid);
    }
};

// The keys are deliberately out of alphabetical order, so an object type that sorts its keys would
// put Alpha first. Mid covers std::vector<bool>, whose elements are proxies and cannot be bound to
// a bool reference.
struct Unordered {
    int32_t Zeta = 1;
    float Alpha = 0.7f;
    std::vector<bool> Mid = {true};
    std::optional<std::string> None;
    template <class V>
    void Fields(V& v) {
        v("Zeta", Zeta);
        v("Alpha", Alpha);
        v("Mid", Mid);
        v("None", None);
    }
};

struct FloatValue {
    float f = 0;
    template <class V>
    void Fields(V& v) {
        v("f", f);
    }
};

struct DoubleValue {
    double d = 0;
    template <class V>
    void Fields(V& v) {
        v("d", d);
    }
};

// Uses values that are easy to lose: the lowest int64_t, the highest uint8_t, a name with a
// non-ASCII letter, quotes and a newline, and an empty row between two filled ones. They all
// differ from the defaults, so a field that was not read would show up.
SaveData FilledSave() {
    SaveData s;
    s.Level = 42;
    s.Coins = std::numeric_limits<int64_t>::min();
    s.Lives = 255;
    s.Volume = 0.35f;
    s.PlayTime = 1234.5678901234;
    s.Name = "Zoë \"quoted\"\n";
    s.difficulty = Difficulty::Hard;
    s.PlayersData = {{true, 3, 1.25f}, {false, 9, 0.1f}};
    s.BestScore = -17;
    s.Current = std::make_shared<PlayerData>(PlayerData{true, 5, 2.0f});
    s.Unlocked = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{4, 8});
    s.Grid = {{1, 2}, {}, {3}};
    return s;
}

TEST(JsonMapperTest, RoundTripRestoresEveryFieldAndTheSameText) {
    const SaveData original = FilledSave();
    const std::string text = ToJsonText(original);

    SaveData read;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, read, &error)) << error;

    EXPECT_EQ(read.Level, 42);
    EXPECT_EQ(read.Coins, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(read.Lives, 255);
    // Exact comparison is intended: the text must hold enough digits to give back the same float.
    EXPECT_EQ(read.Volume, 0.35f);
    EXPECT_EQ(read.PlayTime, 1234.5678901234);
    EXPECT_EQ(read.Name, "Zoë \"quoted\"\n");
    EXPECT_EQ(read.difficulty, Difficulty::Hard);
    ASSERT_EQ(read.PlayersData.size(), 2u);
    EXPECT_TRUE(read.PlayersData[0].isUnlocked);
    EXPECT_EQ(read.PlayersData[1].Level, 9);
    EXPECT_EQ(read.PlayersData[1].Speed, 0.1f);
    EXPECT_EQ(read.BestScore, -17);
    ASSERT_TRUE(read.Current);
    EXPECT_EQ(read.Current->Level, 5);
    ASSERT_TRUE(read.Unlocked);
    EXPECT_EQ(*read.Unlocked, (std::vector<int32_t>{4, 8}));
    EXPECT_EQ(read.Grid, (std::vector<std::vector<int32_t>>{{1, 2}, {}, {3}}));

    // The save digest is taken over this text, so it must come out byte for byte the same.
    EXPECT_EQ(ToJsonText(read), text);
}

TEST(JsonMapperTest, WritesKeysInDeclarationOrderInTheFixedForm) {
    // The form is four spaces per level, one array element per line and no newline at the end. An
    // empty optional still gets its key, with null as the value.
    EXPECT_EQ(ToJsonText(Unordered{}),
              "{\n"
              "    \"Zeta\": 1,\n"
              "    \"Alpha\": 0.7,\n"
              "    \"Mid\": [\n"
              "        true\n"
              "    ],\n"
              "    \"None\": null\n"
              "}");
}

TEST(JsonMapperTest, MissingKeysKeepTheCurrentValues) {
    SaveData s;
    s.Name = "Changed";  // not the default, to tell "kept" from "reset"
    s.BestScore = 12;
    s.Current = std::make_shared<PlayerData>(PlayerData{true, 8, 3.0f});

    std::string error;
    ASSERT_TRUE(FromJsonText(R"({"Level": 5, "Current": {"Level": 6},
                                 "PlayersData": [{"Level": 2}]})",
                             s, &error))
        << error;
    EXPECT_EQ(s.Level, 5);
    EXPECT_EQ(s.Name, "Changed");
    EXPECT_EQ(s.BestScore, 12);
    EXPECT_EQ(s.Volume, 0.7f);
    // Inside an object that is present, absent keys also keep what was there...
    EXPECT_EQ(s.Current->Level, 6);
    EXPECT_TRUE(s.Current->isUnlocked);
    EXPECT_EQ(s.Current->Speed, 3.0f);
    // ...while array elements are new, so they start from the element's defaults.
    ASSERT_EQ(s.PlayersData.size(), 1u);
    EXPECT_EQ(s.PlayersData[0].Level, 2);
    EXPECT_EQ(s.PlayersData[0].Speed, 0.5f);
}

// The error is compared as a whole, so both the key path and the wording are part of the contract.
struct WrongTypeCase {
    const char* text;
    const char* error;
};

void PrintTo(const WrongTypeCase& c, std::ostream* os) {
    *os << c.text;
}

class JsonMapperWrongTypeTest : public ::testing::TestWithParam<WrongTypeCase> {};

TEST_P(JsonMapperWrongTypeTest, FailsNamingTheKeyPathAndLeavesTheRecordAlone) {
    SaveData s = FilledSave();
    // SaveData has no operator==, so its text is compared instead; Fields lists every member, so a
    // change to any of them would show.
    const std::string before = ToJsonText(s);

    std::string error;
    EXPECT_FALSE(FromJsonText(GetParam().text, s, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(ToJsonText(s), before);
}

// Some cases sit right on a limit. 5.0 is refused for an integer although it is a whole number.
// 2147483648 is one above the int32_t maximum, and 9223372036854775808 is one above that of
// int64_t though it would fit an unsigned one. 1e39 is a valid double but exceeds the float
// maximum of about 3.4e38. In the case with "Level": 9 that value is fine, yet Level must stay 42
// because a later key fails. Array indexes in the path count from zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonMapperWrongTypeTest,
    ::testing::Values(
        WrongTypeCase{R"([])", "expected object"},
        WrongTypeCase{R"({"Level": "5"})", "Level: expected integer"},
        WrongTypeCase{R"({"Level": 5.5})", "Level: expected integer"},
        WrongTypeCase{R"({"Level": 5.0})", "Level: expected integer"},
        WrongTypeCase{R"({"Level": null})", "Level: expected integer"},
        WrongTypeCase{R"({"Level": true})", "Level: expected integer"},
        WrongTypeCase{R"({"Level": 2147483648})", "Level: integer out of range"},
        WrongTypeCase{R"({"Level": -2147483649})", "Level: integer out of range"},
        WrongTypeCase{R"({"Coins": 9223372036854775808})", "Coins: integer out of range"},
        WrongTypeCase{R"({"Lives": 256})", "Lives: integer out of range"},
        WrongTypeCase{R"({"Lives": -1})", "Lives: integer out of range"},
        WrongTypeCase{R"({"Volume": "loud"})", "Volume: expected number"},
        WrongTypeCase{R"({"Volume": 1e39})", "Volume: number out of float range"},
        WrongTypeCase{R"({"PlayTime": [1]})", "PlayTime: expected number"},
        WrongTypeCase{R"({"Name": 3})", "Name: expected string"},
        WrongTypeCase{R"({"difficulty": 1.5})", "difficulty: expected integer"},
        WrongTypeCase{R"({"PlayersData": {}})", "PlayersData: expected array"},
        WrongTypeCase{R"({"PlayersData": [5]})", "PlayersData[0]: expected object"},
        WrongTypeCase{R"({"Level": 9, "PlayersData": [{}, {}, {"isUnlocked": 1}]})",
                      "PlayersData[2].isUnlocked: expected bool"},
        WrongTypeCase{R"({"BestScore": "a"})", "BestScore: expected integer"},
        WrongTypeCase{R"({"Current": {"Level": 2, "Speed": false}})",
                      "Current.Speed: expected number"},
        WrongTypeCase{R"({"Unlocked": [1, "2"]})", "Unlocked[1]: expected integer"},
        WrongTypeCase{R"({"Grid": [[1], [2, {}]]})", "Grid[1][1]: expected integer"}));

// Copying the record before the read would not be enough: the copy's pointer leads to the same
// PlayerData, so reading through it would change the object for its other owners. The second
// pointer held here makes such a change visible.
TEST(JsonMapperTest, FailedReadDoesNotTouchAnObjectSharedWithTheRecord) {
    SaveData s;
    auto shared = std::make_shared<PlayerData>(PlayerData{false, 4, 1.0f});
    s.Current = shared;

    std::string error;
    EXPECT_FALSE(FromJsonText(R"({"Current": {"Level": 99, "isUnlocked": "yes"}})", s, &error));
    EXPECT_EQ(s.Current, shared);
    EXPECT_EQ(shared->Level, 4);
}

TEST(JsonMapperTest, FloatsAreWrittenInTheirShortestForm) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.7f, "0.7"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1.0f, "1.0"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {1e-7f, "1e-07"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Json j = ToJson(FloatValue{c.value});
        EXPECT_EQ(j["f"].dump(), c.text);

        // Starts from a value not in the table, so a field that was never read cannot pass.
        FloatValue back{123.0f};
        std::string error;
        ASSERT_TRUE(FromJsonText(data::Dump(j), back, &error)) << error;
        // Comparing bits allows no tolerance: denorm_min has the bit pattern 1 and must not come
        // back as 0.
        EXPECT_EQ(std::bit_cast<uint32_t>(back.f), std::bit_cast<uint32_t>(c.value));
    }
}

// The type of the member decides the form: the same number is written as 0.7 from a float member
// and as 0.699999988079071 from a double member.
TEST(JsonMapperTest, DoublesKeepTheirFullPrecision) {
    // The widened float is a different double from 0.7 and must not be shortened as a float.
    EXPECT_EQ(ToJson(DoubleValue{static_cast<double>(0.7f)})["d"].dump(), "0.699999988079071");
    EXPECT_EQ(ToJson(DoubleValue{0.1})["d"].dump(), "0.1");
}

TEST(JsonMapperTest, NullableFieldsMapToNull) {
    SaveData s;
    const Json empty = ToJson(s);
    EXPECT_TRUE(empty["BestScore"].is_null());
    EXPECT_TRUE(empty["Current"].is_null());
    EXPECT_TRUE(empty["Unlocked"].is_null());
    EXPECT_EQ(empty["difficulty"], 1);

    // Reading into empty pointers creates the objects.
    std::string error;
    ASSERT_TRUE(FromJsonText(R"({"BestScore": 3, "Current": {"Level": 2}, "Unlocked": [5],
                                 "difficulty": 7})",
                             s, &error))
        << error;
    EXPECT_EQ(s.BestScore, 3);
    ASSERT_TRUE(s.Current);
    EXPECT_EQ(s.Current->Level, 2);
    // The text gives just Level, so 0.5 comes from the defaults of the newly created PlayerData.
    EXPECT_EQ(s.Current->Speed, 0.5f);
    ASSERT_TRUE(s.Unlocked);
    EXPECT_EQ(*s.Unlocked, std::vector<int32_t>{5});
    EXPECT_EQ(s.difficulty, Difficulty::Hard);

    // Null clears them again.
    ASSERT_TRUE(
        FromJsonText(R"({"BestScore": null, "Current": null, "Unlocked": null})", s, &error))
        << error;
    EXPECT_FALSE(s.BestScore);
    EXPECT_FALSE(s.Current);
    EXPECT_FALSE(s.Unlocked);
}

TEST(JsonMapperTest, InvalidTextIsReportedNotThrown) {
    // Covers empty and cut-off text, a missing value, a trailing comma, half a literal, a second
    // value after a complete one, and single quotes. "{} {}" matters because a parser that stopped
    // after the first value would accept it.
    for (const char* text : {"", "{", R"({"Level": })", "[1,]", "nul", "{} {}", "{'a': 1}"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(data::Parse(text, &error));
        EXPECT_FALSE(error.empty());

        SaveData s;
        s.Level = 8;
        // Cleared so that the check below cannot pass on the message left by Parse.
        error.clear();
        EXPECT_FALSE(FromJsonText(text, s, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(s.Level, 8);
    }
}

TEST(JsonMapperTest, InvalidUtf8IsReplacedWhenDumping) {
    SaveData s;
    // The literal is split because a hex escape takes every hex digit that follows, and "b" is
    // one: "\xffb" would be a single escape that does not fit a char.
    s.Name =
        "a\xff"
        "b";
    std::string text;
    ASSERT_NO_THROW(text = ToJsonText(s));
    // EF BF BD is U+FFFD, the replacement character. The letters around it must survive, so just
    // the bad byte is replaced.
    EXPECT_NE(text.find("\"a\xEF\xBF\xBD"
                        "b\""),
              std::string::npos);
}

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
};

}  // namespace

// A specialization has to be declared in a namespace that encloses data, so the unnamed namespace
// is closed above and reopened below. It must also come before the first use that would
// instantiate the codec for Colour.
template <>
struct data::JsonCodec<Colour> {
    static Json Write(const Colour& c) { return Json::array({c.r, c.g, c.b}); }
    // The problem text carries no key path. The mapper puts it in front, which gives "Colours[1]:
    // expected [r, g, b]" in the test below.
    static bool Read(const Json& j, Colour& c, std::string& problem) {
        // The size test comes before the element tests, and || stops at the first true one, so
        // j[0] to j[2] are looked at when exactly three elements exist.
        if (!j.is_array() || j.size() != 3 || !j[0].is_number_unsigned() ||
            !j[1].is_number_unsigned() || !j[2].is_number_unsigned()) {
            problem = "expected [r, g, b]";
            return false;
        }
        // Assigned after the checks, so a refused value leaves c as it was.
        c = {j[0].get<uint8_t>(), j[1].get<uint8_t>(), j[2].get<uint8_t>()};
        return true;
    }
};

namespace {

struct Theme {
    std::vector<Colour> Colours;
    template <class V>
    void Fields(V& v) {
        v("Colours", Colours);
    }
};

TEST(JsonMapperTest, CodecTypesTakePartInRecordsAndErrorPaths) {
    Theme theme{{{1, 2, 3}}};
    EXPECT_EQ(ToJson(theme)["Colours"][0], Json::array({1, 2, 3}));

    std::string error;
    ASSERT_TRUE(FromJsonText(R"({"Colours": [[9, 8, 7], [0, 0, 1]]})", theme, &error)) << error;
    // The read replaces the vector: the element it started with is gone, not followed by the two
    // new ones.
    ASSERT_EQ(theme.Colours.size(), 2u);
    EXPECT_EQ(theme.Colours[0].r, 9);
    EXPECT_FALSE(FromJsonText(R"({"Colours": [[1, 2, 3], "red"]})", theme, &error));
    EXPECT_EQ(error, "Colours[1]: expected [r, g, b]");
}

}  // namespace
