/*
 * Tests the static AdsManager facade, which turns a named placement into a network ad, a house ad
 * or nothing. A table of cases covers the decision: placement lookup, the project and placement
 * switches, the house formats that are ready, the interval and the saved rotation counter. Further
 * tests cover removed ads and the gate that stops calls while the controller is absent or not
 * started. Results are read from the SDK's recorded calls, the log and the save file, so Forget
 * has to separate the setup from the call under test.
 */
#include "mediation/ads_manager.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>

#include "houseads/orvo_ads.h"
#include "mediation/al_privacy_consent.h"
#include "mediation_fixture.h"
#include "platform/data/json_mapper.h"

using namespace Quillmark::Adloom;
using Quillmark::Lumora::Generic::Lumo_SaveSystem;
using Quillmark::Lumora::Settings::AdPlacements;
using Quillmark::Lumora::Settings::LumoSettings;
using Quillmark::Lumora::Settings::PlacementList;
using Quillmark::Shared::PlacementNames;
using Quillmark::Shared::PlacementTypes;
using testing_support::ReadText;

namespace {

// The two answers of the gate: no controller exists, or one exists but mediation has not started.
// Both contain "Adloom Instance", which the placement test searches for to show that the gate was
// passed.
constexpr const char* kNotAvailable = "Lumora: Adloom Instance Not Available !";
constexpr const char* kNotInitialized = "Lumora: Adloom Instance Not Initialized !";
// The placement the tests ask for unless they name another; its name also appears in the expected
// log lines.
constexpr PlacementNames kPlacement = PlacementNames::GamePlayInterstitial;

// Switches both kinds of advertising on, so that a test has to turn one off to see its effect, and
// adds helpers for placements, readiness and the saved counter.
class AdsManagerTest : public testing_support::MediationTest {
  protected:
    AdsManagerTest() {
        LumoSettings::Instance().EnableAdvertisements = true;
        LumoSettings::Instance().EnableCrossPromo = true;
    }

    void Place(std::vector<AdPlacements> placements) {
        // Replaces the whole placement list, so a placement missing from the argument counts as
        // undefined.
        LumoSettings::OverridePlacements(std::make_shared<PlacementList>(std::move(placements)));
    }

    // A started controller with a network interstitial loaded and the house formats as given.
    Adloom* ReadyController(bool houseVideo, bool houseInterstitial) {
        Adloom* adloom = StartedController();
        sdk->InterstitialReady();
        // The house formats are made ready by setting their flags directly. _OrvoAds is attached
        // while mediation starts, so this has to come after StartedController.
        adloom->_OrvoAds->isInterstitialVideoAdReady = houseVideo;
        adloom->_OrvoAds->isInterstitialAdReady = houseInterstitial;
        // Drops what the start itself recorded, since Shown and the line checks look at everything
        // since the last Forget.
        Forget();
        return adloom;
    }

    // What the last request showed, from the SDK's calls and the facade's own lines.
    std::string Shown() const {
        // Names that apply are joined with a plus sign, so a request that showed two ads gives
        // "house video+network" and matches no expected value. An empty string means that nothing
        // was shown.
        std::vector<std::string> shown;
        if (Said("Show CrossPromo Interstitial Video Called")) shown.push_back("house video");
        if (Said("Show CrossPromo Interstitial Called")) shown.push_back("house");
        // Taken from the SDK call and not from the log, because a request refused by the interval
        // never reaches the SDK.
        if (sdk->Count("ShowInterstitial")) shown.push_back("network");
        std::string out;
        for (const auto& s : shown) out += (out.empty() ? "" : "+") + s;
        return out;
    }
    // Reads the file and not the record in memory, so a counter that changed without being saved
    // is noticed.
    int SavedCounter() const { return SaveFile()["OrvoAdsConditionalCounter"]; }
    // Sets the record and the file together, so both start a case with the same value.
    void SetCounter(int32_t value) {
        Save().OrvoAdsConditionalCounter = value;
        Lumo_SaveSystem::SaveProgress();
    }
};

// ---- the placement decision --------------------------------------------------------------------

struct PlacementCase {
    // Used unchanged as the GoogleTest parameter name, so it has to be unique and made of letters,
    // digits and underscores.
    const char* name;
    // When false, the list gets LevelSelection in place of the requested placement, so the lookup
    // fails.
    bool defined;
    // The placement's own switch, separate from the project-wide adsEnabled.
    bool use;
    PlacementTypes type;
    bool adsEnabled;
    bool crossPromoEnabled;
    bool interval;  // the interstitial interval is running
    // Which house formats are ready. When both are, the video goes first; when neither is, the
    // network takes the turn.
    bool houseVideo, houseInterstitial;
    int32_t counter;
    // Tells whether the placement was found, not whether an ad appeared: it is false only in the
    // Undefined case and true where a switch or the interval kept the screen empty.
    bool result;
    const char* shown;
    std::vector<const char*> lines;   // among the log
    std::vector<const char*> absent;  // not in the log
    // Checked both in memory and in the save file. Only a Both placement with house ads enabled
    // moves the counter.
    int32_t counterAfter;
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

// For a Both placement the counter before the call picks the side: 0 and 5 take the house way, 3
// and 6 the network. The counter then goes up by one, except that 6 is followed by 1. INT32_MAX
// also leads to the network and 1, so nothing is added to the largest value, and -4 is treated
// like 0. A house turn with no house ad ready still counts and falls back to the network.
const PlacementCase kPlacementCases[] = {
    {"Undefined",
     false,
     true,
     PlacementTypes::Network,
     true,
     true,
     false,
     true,
     true,
     0,
     false,
     "",
     {"Lumora: Placement not defined for GamePlayInterstitial in LumoSettings !"},
     {},
     0},
    {"ProjectSwitchedOffBeforeUse",
     true,
     false,
     PlacementTypes::Network,
     false,
     true,
     false,
     true,
     true,
     0,
     true,
     "",
     {"Lumora: Ads are turned off for this Project !"},
     {"for this Placement"},
     0},
    {"PlacementNotUsed",
     true,
     false,
     PlacementTypes::Both,
     true,
     true,
     false,
     true,
     true,
     0,
     true,
     "",
     {"Lumora: Ads are turned off for this Placement !"},
     {},
     0},
    {"Network",
     true,
     true,
     PlacementTypes::Network,
     true,
     true,
     false,
     true,
     true,
     0,
     true,
     "network",
     {"Lumora: Show Advertisement Called ----------> Placement Name : GamePlayInterstitial"},
     {},
     0},
    {"CrossPromoVideoFirst",
     true,
     true,
     PlacementTypes::CrossPromo,
     true,
     true,
     false,
     true,
     true,
     0,
     true,
     "house video",
     {"Lumora: Show CrossPromo Interstitial Video Called ----------> Placement Name : "
      "GamePlayInterstitial",
      "Lumora: Hide Banner Called ---------->"},
     {},
     0},
    {"CrossPromoInterstitial",
     true,
     true,
     PlacementTypes::CrossPromo,
     true,
     true,
     false,
     false,
     true,
     0,
     true,
     "house",
     {"Lumora: Show CrossPromo Interstitial Called ----------> Placement Name : "
      "GamePlayInterstitial",
      "Lumora: Hide Banner Called ---------->"},
     {},
     0},
    {"CrossPromoFallsBackToNetwork",
     true,
     true,
     PlacementTypes::CrossPromo,
     true,
     true,
     false,
     false,
     false,
     0,
     true,
     "network",
     {"Show Advertisement Called"},
     {"Hide Banner"},
     0},
    {"CrossPromoSwitchedOff",
     true,
     true,
     PlacementTypes::CrossPromo,
     true,
     false,
     false,
     true,
     true,
     0,
     true,
     "",
     {},
     {"Called"},
     0},
    {"CrossPromoDuringInterval",
     true,
     true,
     PlacementTypes::CrossPromo,
     true,
     true,
     true,
     true,
     true,
     0,
     true,
     "",
     {"Coinwright: Cannot show crosspromo interstitial before 30 seconds !",
      "Coinwright: Cannot show interstitial before 30 seconds !"},
     {"Hide Banner"},
     0},
    {"BothHouseTurnFromNewSave",
     true,
     true,
     PlacementTypes::Both,
     true,
     true,
     false,
     true,
     true,
     0,
     true,
     "house video",
     {},
     {},
     1},
    {"BothNetworkTurn",
     true,
     true,
     PlacementTypes::Both,
     true,
     true,
     false,
     true,
     true,
     3,
     true,
     "network",
     {},
     {},
     4},
    {"BothHouseTurnAtFive",
     true,
     true,
     PlacementTypes::Both,
     true,
     true,
     false,
     true,
     true,
     5,
     true,
     "house video",
     {},
     {},
     6},
    {"BothWrapsAfterSix",
     true,
     true,
     PlacementTypes::Both,
     true,
     true,
     false,
     true,
     true,
     6,
     true,
     "network",
     {},
     {},
     1},
    {"BothHouseTurnFallsBack",
     true,
     true,
     PlacementTypes::Both,
     true,
     true,
     false,
     false,
     false,
     0,
     true,
     "network",
     {},
     {},
     1},
    {"BothWithoutCrossPromoLeavesCounter",
     true,
     true,
     PlacementTypes::Both,
     true,
     false,
     false,
     true,
     true,
     0,
     true,
     "network",
     {},
     {},
     0},
    {"BothLargestCountDoesNotOverflow",
     true,
     true,
     PlacementTypes::Both,
     true,
     true,
     false,
     true,
     true,
     INT32_MAX,
     true,
     "network",
     {},
     {},
     1},
    {"BothNegativeCountStartsAfresh",
     true,
     true,
     PlacementTypes::Both,
     true,
     true,
     false,
     true,
     true,
     -4,
     true,
     "house video",
     {},
     {},
     1},
};

class PlacementDecisionTest : public AdsManagerTest,
                              public testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementDecisionTest, ShowsWhatThePlacementAndSwitchesAllow) {
    const PlacementCase& c = GetParam();
    // Set before the start, as the interval begins with it. The test steps no time afterwards, so
    // in the interval case the wait is still running when ShowAds is called.
    ALSettings::Instance().EnableTimer = c.interval;
    ReadyController(c.houseVideo, c.houseInterstitial);
    // The MainMenu entry comes first as a decoy: a lookup that took the first entry and did not
    // compare names would treat every case as Network.
    Place({AdPlacements(true, PlacementNames::MainMenu, PlacementTypes::Network),
           AdPlacements(c.use, c.defined ? kPlacement : PlacementNames::LevelSelection, c.type)});
    LumoSettings::Instance().EnableAdvertisements = c.adsEnabled;
    LumoSettings::Instance().EnableCrossPromo = c.crossPromoEnabled;
    // Comes after the start and right before the call, so the counter has the case's value in
    // memory and on disk.
    SetCounter(c.counter);

    EXPECT_EQ(AdsManager::ShowAds(kPlacement), c.result);
    // Checked exactly, so an unexpected second ad fails as well as a missing one.
    EXPECT_EQ(Shown(), c.shown);
    for (const char* line : c.lines) EXPECT_TRUE(Said(line)) << line;
    // Fragments are enough here. "Called", for instance, rules out every show line at once, and
    // "for this Placement" shows that the project switch is tested before the placement's own.
    for (const char* text : c.absent) EXPECT_FALSE(Said(text)) << text;
    EXPECT_EQ(Save().OrvoAdsConditionalCounter, c.counterAfter);
    EXPECT_EQ(SavedCounter(), c.counterAfter) << "the counter is saved as it changes";
    EXPECT_FALSE(Said("Adloom Instance")) << "the gate passed";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementDecisionTest, testing::ValuesIn(kPlacementCases),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                             return std::string(info.param.name);
                         });

// Plays two full rounds from counter 0. The house turns are the 1st, 6th and 12th: the 0 of a new
// save occurs once, so the first gap holds four network turns, and from then on five lie between
// two house turns.
TEST_F(AdsManagerTest, RotationFromANewSaveTakesTheHouseWayOnceInSix) {
    ReadyController(true, false);
    Place({AdPlacements(true, kPlacement, PlacementTypes::Both)});
    std::vector<std::string> paths;
    std::vector<int> saved;
    for (int i = 0; i < 12; ++i) {
        // One load serves one show, so without this a second network turn would find nothing to
        // show.
        sdk->InterstitialReady();  // a network turn always finds one loaded
        Forget();
        // Any false result ends the test, since the lists below would then describe something
        // else.
        ASSERT_TRUE(AdsManager::ShowAds(kPlacement));
        paths.push_back(Shown());
        saved.push_back(SavedCounter());
    }
    const std::string H = "house video", N = "network";
    EXPECT_EQ(paths, (std::vector<std::string>{H, N, N, N, N, H, N, N, N, N, N, H}));
    // After 6 the counter returns to 1 and not to 0, which is what makes the later rounds six
    // turns long.
    EXPECT_EQ(saved, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));
}

// ---- remove ads
// ----------------------------------------------------------------------------------

TEST_F(AdsManagerTest, RemovedAdsSilenceEveryShowPathButNotTheHidePaths) {
    ReadyController(true, true);
    // One placement for each type, so that every branch of ShowAds is tried. LevelSelection is
    // left out on purpose and serves the lookup check further down.
    Place({AdPlacements(true, PlacementNames::MainMenu, PlacementTypes::Network),
           AdPlacements(true, PlacementNames::PauseScreen, PlacementTypes::CrossPromo),
           AdPlacements(true, kPlacement, PlacementTypes::Both)});
    // A loaded banner gives the removal something to take down; the calls expected below are the
    // ones HideBanner makes.
    sdk->BannerLoaded();
    Forget();
    AdsManager::PermenantRemoveAds();
    EXPECT_THAT(sdk->calls, testing::ElementsAre("DestroyBanner", "LoadBanner(Smart,2)"))
        << "the banner goes at once and a hidden one is loaded";
    EXPECT_TRUE(SaveFile()["RemoveAds"].get<bool>());

    // Keeps the whole file text. Comparing it after all the show calls finds any write that
    // changes the save, the rotation counter included.
    const std::string file = ReadText(SavePath());
    // The ways to ask for an ad, called one after another on a controller that has everything
    // loaded. Only the removal can then explain the silence.
    const std::pair<const char*, std::function<void()>> shows[] = {
        {"ShowAds(Network)", [] { EXPECT_TRUE(AdsManager::ShowAds(PlacementNames::MainMenu)); }},
        {"ShowAds(CrossPromo)",
         [] { EXPECT_TRUE(AdsManager::ShowAds(PlacementNames::PauseScreen)); }},
        {"ShowAds(Both)", [] { EXPECT_TRUE(AdsManager::ShowAds(kPlacement)); }},
        {"ShowAdvertisement", [] { AdsManager::ShowAdvertisement(kPlacement); }},
        {"ShowHouseAdvertisement", [] { AdsManager::ShowHouseAdvertisement(kPlacement); }},
        {"ShowHouseAdvertisementConditional",
         [] { AdsManager::ShowHouseAdvertisementConditional(kPlacement); }},
        {"ShowBanner", [] { AdsManager::ShowBanner(PlacementNames::MainMenu); }},
        {"ShowCrosspromoNativeAd", [] { AdsManager::ShowCrosspromoNativeAd(); }},
    };
    for (const auto& [name, show] : shows) {
        // Cleared for each entry, so a failure is reported under the name of the call that caused
        // it.
        Forget();
        show();
        EXPECT_THAT(sdk->calls, testing::IsEmpty()) << name;
        // Not even a log line is expected, which means the removal is tested before the facade
        // announces a show.
        EXPECT_THAT(Lines(), testing::IsEmpty()) << name;
    }
    EXPECT_EQ(ReadText(SavePath()), file) << "the rotation did not move";
    // Looking up the placement comes before the removal check, so an undefined name still returns
    // false.
    EXPECT_FALSE(AdsManager::ShowAds(PlacementNames::LevelSelection)) << "lookup still reports";

    Forget();
    // Hiding has to keep working after the removal, or something already on screen could not be
    // taken away.
    AdsManager::HideBanner();
    EXPECT_EQ(sdk->Count("DestroyBanner"), 1);
    AdsManager::HideCrosspromoIcon();
    AdsManager::HideCrosspromoVideo();
    EXPECT_TRUE(Said("Lumora: Hide Crosspromo Icon Called ---------->"));
    EXPECT_TRUE(Said("Lumora: Hide Crosspromo Video Called ---------->"));
    sdk->rewardedVideoAvailable = true;
    // Rewarded videos are not covered by the removal: the player asks for them in return for a
    // reward.
    EXPECT_TRUE(AdsManager::IsRewardVideoAvailable());
}

TEST_F(AdsManagerTest, RemovingAdsIsSavedEvenBeforeMediationStarts) {
    Adloom* adloom = CreateController();
    // The controller exists but has not started. The removal has to be saved although its banner
    // step is refused, otherwise the player's choice would be lost.
    AdsManager::PermenantRemoveAds();
    EXPECT_TRUE(SaveFile()["RemoveAds"].get<bool>());
    EXPECT_EQ(SaidCount(kNotInitialized), 1) << "the banner step stops at the gate";
    EXPECT_NE(adloom->gameObject()->GetComponent<AL_PrivacyConsent>(), nullptr)
        << "and starts the privacy flow";
    // The refused banner step must not reach an SDK that has not been initialised.
    EXPECT_THAT(sdk->calls, testing::IsEmpty());
}

// ---- the mediation gate -------------------------------------------------------------------------

struct GateCase {
    const char* name;
    // May hold an expectation of its own, for the calls that return something.
    std::function<void()> call;
    friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }
};

// Facade calls that must pass the gate. ShowAds still returns true there, because its result only
// says that the placement is defined, while IsALInitialized returns false. A new gated call
// belongs in this table, which runs it through both gate tests.
const GateCase kGateCases[] = {
    {"ShowAds", [] { EXPECT_TRUE(AdsManager::ShowAds(kPlacement)); }},
    {"ShowAdvertisement", [] { AdsManager::ShowAdvertisement(kPlacement); }},
    {"ShowHouseAdvertisement", [] { AdsManager::ShowHouseAdvertisement(kPlacement); }},
    {"ShowHouseAdvertisementConditional",
     [] { AdsManager::ShowHouseAdvertisementConditional(kPlacement); }},
    {"ShowBanner", [] { AdsManager::ShowBanner(kPlacement); }},
    {"HideBanner", [] { AdsManager::HideBanner(); }},
    {"HideCrosspromoIcon", [] { AdsManager::HideCrosspromoIcon(); }},
    {"HideCrosspromoVideo", [] { AdsManager::HideCrosspromoVideo(); }},
    {"ShowCrosspromoNativeAd", [] { AdsManager::ShowCrosspromoNativeAd(); }},
    {"IsALInitialized", [] { EXPECT_FALSE(AdsManager::IsALInitialized()); }},
};

class GateTest : public AdsManagerTest, public testing::WithParamInterface<GateCase> {
  protected:
    // Type Both sends ShowAds down the path that moves the rotation counter, so the counter checks
    // below can notice a refused call that was counted.
    GateTest() { Place({AdPlacements(true, kPlacement, PlacementTypes::Both)}); }
};

TEST_P(GateTest, WithoutAControllerOneWarningAndNothingElse) {
    // No controller is created in this test, so the call meets the first of the two refusals.
    GetParam().call();
    EXPECT_EQ(SaidCount(kNotAvailable), 1);
    // The warning has to be the only line, so a call that went on past the gate and logged
    // something would fail.
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_THAT(sdk->calls, testing::IsEmpty());
    EXPECT_EQ(SavedCounter(), 0);
}

TEST_P(GateTest, BeforeMediationStartsOneWarningAndThePrivacyFlowStarts) {
    // Created but not started: the instance exists, and the gate refuses because it is not
    // initialised.
    Adloom* adloom = CreateController();
    GetParam().call();
    // Counts this one message and not all lines, unlike the test above, as the privacy flow begins
    // here too.
    EXPECT_EQ(SaidCount(kNotInitialized), 1);
    EXPECT_FALSE(Said("Called")) << "nothing was asked of the controller";
    // A refused call is not just dropped: it attaches the consent component, which begins the flow
    // that leads to mediation.
    EXPECT_NE(adloom->gameObject()->GetComponent<AL_PrivacyConsent>(), nullptr);
    EXPECT_THAT(sdk->calls, testing::IsEmpty());
    EXPECT_EQ(SavedCounter(), 0) << "a refused turn does not count";
}

INSTANTIATE_TEST_SUITE_P(Operations, GateTest, testing::ValuesIn(kGateCases),
                         [](const testing::TestParamInfo<GateCase>& info) {
                             // The names go in as they are, so they must stay unique and free of
                             // spaces.
                             return std::string(info.param.name);
                         });

TEST_F(AdsManagerTest, RewardedQueryAsksTheControllerAndSurvivesItsAbsence) {
    // Without a controller the answer is false and a warning is logged; there is no null access.
    EXPECT_FALSE(AdsManager::IsRewardVideoAvailable());
    EXPECT_EQ(SaidCount(kNotAvailable), 1);
    StartedController();
    // Also clears the SDK's call record, so that the count at the end covers only the two queries
    // below.
    Forget();
    sdk->rewardedVideoAvailable = true;
    EXPECT_TRUE(AdsManager::IsRewardVideoAvailable());
    sdk->rewardedVideoAvailable = false;
    EXPECT_FALSE(AdsManager::IsRewardVideoAvailable());
    EXPECT_EQ(sdk->Count("IsRewardedVideoAvailable"), 2) << "asked each time, not remembered";
}

TEST_F(AdsManagerTest, BannerNamesItsPlacementAndShowsTheLoadedBanner) {
    StartedController();
    sdk->BannerLoaded();
    Forget();
    AdsManager::ShowBanner(PlacementNames::MainMenu);
    // The line has to carry the placement's name as text, not its number.
    EXPECT_TRUE(Said("Lumora: Show Banner Called ----------> Placement Name : MainMenu"));
    // The banner is already loaded, so showing it takes one display call and no new load.
    EXPECT_THAT(sdk->calls, testing::ElementsAre("DisplayBanner"));
}

TEST_F(AdsManagerTest, WithoutAProgressRecordNoAdIsShown) {
    StartedController();
    sdk->InterstitialReady();
    // A placement that is defined and used, together with a loaded interstitial, leaves the
    // missing record as the only reason for showing nothing.
    Place({AdPlacements(true, kPlacement, PlacementTypes::Network)});
    // Taken away only after the start, so the controller is fully running when the record is gone.
    Quillmark::Lumora::Generic::SaveData::Instance = nullptr;
    Forget();
    // Still true, since the placement is defined; the missing record is treated as if ads had been
    // removed.
    EXPECT_TRUE(AdsManager::ShowAds(kPlacement));
    AdsManager::ShowBanner(kPlacement);
    EXPECT_THAT(sdk->calls, testing::IsEmpty());
    // There is nothing to store the removal in, so the call has to say so in the log and return
    // without touching the null record.
    AdsManager::PermenantRemoveAds();
    EXPECT_TRUE(Said("Ads could not be removed: there is no progress record."));
}

}  // namespace
