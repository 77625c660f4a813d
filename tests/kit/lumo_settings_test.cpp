/*
 * Checks what the settings singleton holds when its asset is missing, broken or packaged, and how
 * the static getters answer from it. UseAsset points the resources at a temporary folder and drops
 * the instance, so the next call to Instance loads afresh and references taken earlier must not be
 * used again. The packaged-asset test leaves that step out and reads the resources the base
 * fixture set up. Other tests write to the public fields and ask again; the getters follow at
 * once, without a reload.
 */
#include "kit/settings/lumo_settings.h"

#include "support/kit_fixture.h"

using namespace Quillmark::Lumora::Settings;
using Quillmark::Shared::Brands;
using Quillmark::Shared::SharedUtils;
using testing_support::WriteText;

namespace {

class LumoSettingsTest : public testing_support::KitTest {
  protected:
    // Points the resources at an empty folder, optionally holding a settings asset.
    void UseAsset(const std::string* text) {
        std::filesystem::create_directories(res.path() / "Quillmark/Lumora");
        if (text) WriteText(res / "Quillmark/Lumora/LumoSettings.json", *text);
        engine::Resources::SetRoot(res.path());
        // Has to follow SetRoot: an instance already loaded keeps its values, and one loaded again
        // before the root moved would read the old folder.
        LumoSettings::ResetInstance();
    }
    testing_support::TempDir res;
};

TEST_F(LumoSettingsTest, MissingAssetGivesTheDefaultsAndAWarning) {
    UseAsset(nullptr);
    LumoSettings& s = LumoSettings::Instance();
    // Both calls must give one object; a second load would log a second warning and break the
    // count of one entry below.
    EXPECT_EQ(&s, &LumoSettings::Instance());
    EXPECT_FLOAT_EQ(s.FadeSpeed, 1.5f);
    EXPECT_FLOAT_EQ(s.DefaultTimeScale, 1.0f);
    EXPECT_FLOAT_EQ(s.PauseTimeScale, 0.01f);
    EXPECT_EQ(s.PlayableLevels, 10);
    EXPECT_EQ(s.TotalPlayers, 3);
    EXPECT_TRUE(s.FadeTransition && s.LockLevels && s.LockPlayers);
    EXPECT_EQ(s.ReceiveUniversalAds, Quillmark::Shared::CampaignType::UniversalCampaign);
    for (const auto* link :
         {&s.RateUs_Google, &s.RateUs_Amazon, &s.RateUs_Apple, &s.MoreGames_Google,
          &s.MoreGames_Amazon, &s.MoreGames_Apple, &s.SocialMedia_Facebook,
          &s.SocialMedia_Instagram, &s.SocialMedia_Youtube})
        EXPECT_EQ(*link, "Not Fetched");
    EXPECT_TRUE(s.AdPlacement->empty() && s.InterstitialAds.empty() && s.VideoAds.empty());
    EXPECT_EQ(LumoSettings::GetProjectID(), 0);
    // On the engine log, since the defaults switch the kit's channel off.
    ASSERT_EQ(log().Entries().size(), 1u);
    EXPECT_EQ(log().Entries()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log().Entries()[0].message,
              "Kit settings asset Quillmark/Lumora/LumoSettings not found; using the defaults "
              "(project id 0, logs off)");
}

TEST_F(LumoSettingsTest, InvalidAssetGivesTheDefaultsAndALogLine) {
    // The first text is no JSON at all; the second parses but has a string where ProjectID needs a
    // number. Both end with project id 0.
    for (const std::string& text :
         {std::string("{ not json"), std::string(R"({"ProjectID": "x"})")}) {
        UseAsset(&text);
        EXPECT_EQ(LumoSettings::GetProjectID(), 0) << text;
        EXPECT_TRUE(log().Contains("Kit settings ignored")) << text;
    }
}

TEST_F(LumoSettingsTest, PackagedAssetIsADevelopmentBuildWithEveryPlacement) {
    auto& s = LumoSettings::Instance();
    EXPECT_EQ(s.ProjectStage, Quillmark::Shared::Stage::TESTING);
    EXPECT_TRUE(s.EnableLogs);
    EXPECT_NE(s.ProjectID, -1);
    EXPECT_EQ(s.ProjectOrientation, Quillmark::Shared::Orientation::Portrait);
    std::string error;
    EXPECT_TRUE(s.ValidateSignature(s.UserSignature, error)) << error;
    for (int i = 0; i < Quillmark::Shared::EnumCount<PlacementNames>(); ++i)
        EXPECT_TRUE(LumoSettings::GetPlacementByName(static_cast<PlacementNames>(i))) << i;
    auto logo = LumoSettings::GetBrandLogo();
    ASSERT_TRUE(logo);
    EXPECT_GT(logo->image.width, 0);
}

TEST_F(LumoSettingsTest, PlatformSelectsRecordsAndLinks) {
    UseAsset(nullptr);
    auto& s = LumoSettings::Instance();
    // Each record has a brand and category of its own, so an answer tells which record it came
    // from.
    s.ProjectData_Google =
        std::make_shared<ProjectInfo>("G", Brands::Silverfen, ProjectCategory::Arcade, "g");
    s.ProjectData_Apple =
        std::make_shared<ProjectInfo>("A", Brands::Copperleaf, ProjectCategory::Board, "a");
    s.ProjectData_UDP =
        std::make_shared<ProjectInfo>("U", Brands::Greymoor, ProjectCategory::Card, "u");
    s.RateUs_Apple = "rate-apple";
    s.MoreGames_Apple = "more-apple";

    s.Platform = Platforms::Apple;
    EXPECT_EQ(LumoSettings::GetRateUsURL(), "rate-apple");
    EXPECT_EQ(LumoSettings::GetMoreGamesURL(), "more-apple");
    EXPECT_EQ(LumoSettings::GetBrand(), Brands::Copperleaf);

    s.Platform = Platforms::UDP;
    // On UDP the rating getter gives a fixed text that is no link and the more-games getter gives
    // nothing, so a caller has to check before opening either.
    EXPECT_EQ(LumoSettings::GetRateUsURL(), "UPD RateUs");
    EXPECT_EQ(LumoSettings::GetMoreGamesURL(), std::nullopt);
    EXPECT_EQ(LumoSettings::GetProjectInfo(), s.ProjectData_UDP);
    // Shared data gets Google in place of UDP while the settings keep UDP; brand and category
    // still come from the UDP record, Greymoor and Card.
    LumoSettings::OverrideSharedData();
    EXPECT_EQ(SharedUtils::Platform, Platforms::Google);
    EXPECT_EQ(LumoSettings::GetPlatform(), Platforms::UDP);
    EXPECT_EQ(SharedUtils::Brand, Brands::Greymoor);
    EXPECT_EQ(SharedUtils::Category, ProjectCategory::Card);

    // A number outside the enum: the brand reads as under UDP, the project info is an empty record
    // and not null, and both links are missing.
    s.Platform = static_cast<Platforms>(7);
    EXPECT_EQ(LumoSettings::GetBrand(), Brands::Greymoor);
    EXPECT_EQ(LumoSettings::GetProjectInfo()->ProjectName, "");
    EXPECT_EQ(LumoSettings::GetRateUsURL(), std::nullopt);
    EXPECT_EQ(LumoSettings::GetMoreGamesURL(), std::nullopt);

    s.Platform = Platforms::Amazon;  // a record the author left empty reads as an empty one
    EXPECT_EQ(LumoSettings::GetProjectInfo()->BundleIdentifier, "");
    EXPECT_EQ(LumoSettings::GetBrandLogo(), nullptr);  // no logos in this resources folder
}

TEST_F(LumoSettingsTest, PlacementsLookupAndOverrides) {
    UseAsset(nullptr);
    auto list = std::make_shared<PlacementList>(
        PlacementList{{true, PlacementNames::PauseScreen, PlacementTypes::Network},
                      {false, PlacementNames::PauseScreen, PlacementTypes::CrossPromo}});
    LumoSettings::OverridePlacements(list);
    EXPECT_EQ(LumoSettings::Instance().AdPlacement, list);  // the list itself
    auto p = LumoSettings::GetPlacementByName(PlacementNames::PauseScreen);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->Use);  // the earlier of two
    EXPECT_FALSE(LumoSettings::GetPlacementByName(PlacementNames::MainMenu));

    LumoSettings::OverrideProjectSettings(true, true, true, true,
                                          Quillmark::Shared::CampaignType::BrandCampaign,
                                          Quillmark::Shared::CampaignType::CategoryCampaign);
    auto& s = LumoSettings::Instance();
    EXPECT_TRUE(s.EnableTestAds && s.EnableAdvertisements && s.EnableCrossPromo && s.EnableLogs);
    EXPECT_EQ(s.CampaignType, Quillmark::Shared::CampaignType::BrandCampaign);
    EXPECT_EQ(s.ReceiveUniversalAds, Quillmark::Shared::CampaignType::CategoryCampaign);

    s.Icon = "x";
    s.VideoAds = {"a", "b"};
    LumoSettings::ResetAdvertisementsData();
    // Clearing a vector keeps its storage, so a capacity of 0 shows that the memory was given back
    // too.
    EXPECT_TRUE(s.Icon.empty() && s.VideoAds.empty() && s.VideoAds.capacity() == 0);
}

// The configuration reply replaces the placement list while a screen may still hold what it
// looked up.
TEST_F(LumoSettingsTest, ALookedUpPlacementOutlivesTheListItCameFrom) {
    UseAsset(nullptr);
    LumoSettings::OverridePlacements(std::make_shared<PlacementList>(
        PlacementList{{true, PlacementNames::PlayerSelection, PlacementTypes::CrossPromo},
                      {true, PlacementNames::MainMenu, PlacementTypes::Both}}));
    auto p = LumoSettings::GetPlacementByName(PlacementNames::PlayerSelection);
    ASSERT_TRUE(p);
    // The first list was handed over as a temporary, so the settings held it and this call drops
    // it; p has to stay valid by itself.
    LumoSettings::OverridePlacements(std::make_shared<PlacementList>());
    // A list of the same size is likely to be given the storage the old one released.
    const PlacementList reuse(
        2, AdPlacements(false, PlacementNames::MainMenu, PlacementTypes::Network));
    // Differs from the filler in each field, true against false, PlayerSelection against MainMenu
    // and CrossPromo against Network, so reading reused storage would show.
    EXPECT_TRUE(p->Use);
    EXPECT_EQ(p->PlacementName, PlacementNames::PlayerSelection);
    EXPECT_EQ(p->PlacementType, PlacementTypes::CrossPromo);
    EXPECT_FALSE(reuse.front().Use);
}

TEST_F(LumoSettingsTest, SignatureValidationBounds) {
    UseAsset(nullptr);
    auto& s = LumoSettings::Instance();
    struct Case {
        size_t stored;
        bool ok;
    };
    // The stored length must lie from 35 to 55. Both limits are tried with the neighbour just
    // outside, 34 and 56.
    for (const Case c : {Case{34, false}, Case{35, true}, Case{55, true}, Case{56, false}}) {
        s.UserSignature = std::string(c.stored, 'x');
        // Preset to show that a passing check leaves the text alone and only a failing one writes
        // to it.
        std::string error = "untouched";
        EXPECT_EQ(s.ValidateSignature("given", error), c.ok) << c.stored;
        EXPECT_EQ(error, c.ok ? "untouched" : "Please provide a valid user signature !")
            << c.stored;
    }
    std::string error;
    // A length of 40 is within the limits, so only the empty argument can cause the failure.
    s.UserSignature = std::string(40, 'x');
    EXPECT_FALSE(s.ValidateSignature("", error));
    EXPECT_EQ(error, "Please provide your user signature !");
}

TEST_F(LumoSettingsTest, CopiedRecordsAreSeparateAndResetEmptiesThem) {
    UseAsset(nullptr);
    LumoSettings s;
    s.CopyGoogleSettingstoOthers();  // no Google record: nothing happens
    EXPECT_EQ(s.ProjectData_Apple, nullptr);
    s.ProjectData_Google =
        std::make_shared<ProjectInfo>("G", Brands::Silverfen, ProjectCategory::Arcade, "g");
    s.ProjectData_Google->Version = "2.0";
    s.CopyGoogleSettingstoOthers();
    // Changed after the copying: a record shared with the other stores would now read "changed"
    // there too.
    s.ProjectData_Google->ProjectName = "changed";
    for (auto* r : {&s.ProjectData_Apple, &s.ProjectData_Amazon, &s.ProjectData_UDP}) {
        ASSERT_TRUE(*r);
        EXPECT_EQ((*r)->ProjectName, "G");
        EXPECT_EQ((*r)->Brand, Brands::Silverfen);
        // Version is not carried over; the "2.0" stays with the Google record.
        EXPECT_EQ((*r)->Version, "");
    }
    EXPECT_NE(s.ProjectData_Apple, s.ProjectData_Amazon);
    s.AppleID = "1";
    s.ResetAllSettings();
    // The record is emptied, not removed, so it can still be dereferenced after a reset.
    EXPECT_EQ(s.ProjectData_Google->ProjectName, "");
    EXPECT_EQ(s.AppleID, "");
}

}  // namespace
