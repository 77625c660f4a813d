/*
 * Checks that the shared enums translate exactly between value, name and JSON. A typed suite walks
 * the member table of each listed enum through ToString, ParseEnum and the JSON reader and writer,
 * so a new enum is covered by adding it to AllEnums. Plain tests then cover what lies outside the
 * tables, and a small record shows the same rules when an enum is a field of mapped settings.
 */
#include "kit/shared/enums.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/data/json_mapper.h"

using namespace Quillmark::Shared;

namespace {

template <class E>
class EnumNamesTest : public testing::Test {};

using AllEnums =
    testing::Types<Scenes, SoundType, ItemPurchaseTypes, CurrencyTypes, RewardMultipliers,
                   CampaignType, Stage, Orientation, Brands, Platforms, ProjectCategory,
                   PlacementTypes, PlacementNames, AdTypes>;
TYPED_TEST_SUITE(EnumNamesTest, AllEnums);

// Every member reads back from its own name, and writes and reads as JSON by that name.
TYPED_TEST(EnumNamesTest, EveryMemberRoundTripsThroughItsName) {
    // An empty member table would let the loop below pass without checking anything.
    ASSERT_GT(EnumCount<TypeParam>(), 0);
    for (const auto& m : EnumMembers<TypeParam>()) {
        EXPECT_EQ(ToString(m.value), m.name);
        EXPECT_EQ(ParseEnum<TypeParam>(m.name), m.value) << m.name;
        const data::Json json = data::detail::WriteValue(m.value);
        EXPECT_EQ(json, data::Json(std::string(m.name)));
        TypeParam back{};
        std::string error;
        EXPECT_TRUE(data::detail::ReadValue(json, back, "", &error)) << error;
        EXPECT_EQ(back, m.value) << m.name;
    }
}

TEST(EnumNamesTest, NamesAreExactAndUnknownValuesShowTheirNumber) {
    EXPECT_EQ(ParseEnum<Stage>("TESTING"), Stage::TESTING);
    EXPECT_EQ(ParseEnum<Stage>("testing"), std::nullopt);
    EXPECT_EQ(ParseEnum<Platforms>("Google "), std::nullopt);
    EXPECT_EQ(ParseEnum<Scenes>(""), std::nullopt);
    // Only names parse: the digits ToString writes for an unknown value, as on the next line, do
    // not read back.
    EXPECT_EQ(ParseEnum<AdTypes>("0"), std::nullopt);
    EXPECT_EQ(ToString(static_cast<AdTypes>(0)), "0");
    EXPECT_EQ(ToString(static_cast<Scenes>(-3)), "-3");
}

struct EnumRecord {
    // Ambercrest is the value a rejected read must leave in place.
    Brands brand = Brands::Ambercrest;
    template <class V>
    void Fields(V& v) {
        v("brand", brand);
    }
};

TEST(EnumNamesTest, SettingsReadANameOrANumberAndRejectTheRest) {
    struct Case {
        const char* text;
        bool ok;
        Brands brand;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"brand": "Greymoor"})", true, Brands::Greymoor, ""},
        {R"({"brand": 2})", true, Brands::Copperleaf, ""},
        {R"({"brand": "greymoor"})", false, Brands::Ambercrest, "unknown name \"greymoor\""},
        {R"({"brand": true})", false, Brands::Ambercrest, "expected a name or a number"},
    };
    for (const auto& c : cases) {
        EnumRecord record;
        std::string error;
        EXPECT_EQ(data::FromJsonText(c.text, record, &error), c.ok) << c.text;
        // On failure the field must still hold its default: the rejected "greymoor" leaves
        // Ambercrest, not a half-read value.
        EXPECT_EQ(record.brand, c.brand) << c.text;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.text << ": " << error;
    }
    EXPECT_EQ(data::ToJson(EnumRecord{Brands::Silverfen}), data::Json({{"brand", "Silverfen"}}));
}

}  // namespace
