/*
 * Drives the Adloom controller against a recording SDK object, a scripted server and a clock that
 * the tests step by hand. A test starts a controller, fires SDK events such as InterstitialReady,
 * calls the controller and then checks the recorded SDK calls and log lines. Forget clears both
 * records, so an exact ElementsAre list covers only what happened since the last Forget. The
 * interval tests count frames of a quarter second from the start of mediation.
 */
#include "mediation/adloom.h"

#include <gmock/gmock.h>

#include "houseads/orvo_ads.h"
#include "mediation/al_analytics.h"
#include "mediation_fixture.h"
#include "platform/data/preference_store.h"

using namespace Quillmark::Adloom;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Compared with the log word for word. The 30 belongs to the text and does not follow TimerValue,
// which TimedController sets to 20.
constexpr const char* kRefused = "Coinwright: Cannot show interstitial before 30 seconds !";
// Quarter seconds add up exactly, so the interval's edges fall on whole frames.
constexpr double kQuarter = 0.25;

// Adds a controller with a running interval to the shared mediation fixture; tests that need no
// interval use StartedController.
class AdloomTest : public testing_support::MediationTest {
  protected:
    // A started controller with the interval on, at real time 1 s; the interval ends at 20 s.
    Adloom* TimedController() {
        // Both settings are in place before StartMediation, so the interval applies from the first
        // start.
        ALSettings::Instance().EnableTimer = true;
        ALSettings::Instance().TimerValue = 20;
        Adloom* adloom = CreateController();
        adloom->StartMediation();
        // Four steps of 0.25 s make the 1 s from which the tests below count, and they give the
        // start enough frames to finish.
        Step(4, kQuarter);
        EXPECT_TRUE(adloom->IsInitialized);
        Forget();
        return adloom;
    }
};

TEST_F(AdloomTest, ASecondControllerDestroysItsObjectAndTheFirstStays) {
    Adloom* first = CreateController();
    Adloom* second = CreateController();
    EXPECT_EQ(Adloom::Instance.Get(), first);
    // The object is marked destroyed at once, before a frame has passed. After the Step below the
    // test no longer touches second, only first.
    EXPECT_TRUE(second->gameObject()->IsDestroyed());
    Step();
    EXPECT_EQ(Adloom::Instance.Get(), first);
    EXPECT_FALSE(first->gameObject()->IsDestroyed());
}

TEST_F(AdloomTest, StartsTheSdkInOrderWithoutShowingTheKey) {
    // Validation and the stored consent have to be set before the controller starts, as they
    // decide the first two SDK calls expected below.
    ALSettings::Instance().Validation = true;
    data::PreferenceStore::SetInt("ConsentGiven", 1);
    Adloom* adloom = StartedController();
    EXPECT_TRUE(adloom->ConsentGiven);
    // The order is the point: consent and validation come before Init, and the loads come after
    // it. The recorded Init shows just the key's length, 12, not the key.
    EXPECT_THAT(sdk->calls, ElementsAre("SetConsent(1)", "ValidateIntegration", "Init(len=12)",
                                        "LoadBanner(Smart,2)", "LoadInterstitial"));
    // Looks through every log entry, so a new log line that prints the key fails here too.
    for (const auto& entry : log().Entries())
        EXPECT_EQ(entry.message.find(testing_support::kAppKey), std::string::npos) << entry.message;
    EXPECT_NE(adloom->_OrvoAds, nullptr);
    EXPECT_NE(adloom->gameObject()->GetComponent<AL_Analytics>(), nullptr);
    EXPECT_THAT(analytics->events, testing::Contains("Initialize"));
}

// What the preference store holds (-1: no key at all) and whether that is consent.
class ConsentPreferenceTest : public AdloomTest,
                              public testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(ConsentPreferenceTest, OnlyAStoredYesIsConsent) {
    const auto [stored, consent] = GetParam();
    // For -1 nothing is written, which leaves the key absent and tests the default.
    if (stored >= 0) data::PreferenceStore::SetInt("ConsentGiven", stored);
    Adloom* adloom = StartedController();
    EXPECT_EQ(adloom->ConsentGiven, consent);
    // Consent is the first SDK call even when the answer is no, so a refusal is passed on
    // explicitly and not left out.
    EXPECT_EQ(sdk->calls.front(), consent ? "SetConsent(1)" : "SetConsent(0)");
}

// 2 is "never answered".
INSTANTIATE_TEST_SUITE_P(Stored, ConsentPreferenceTest,
                         testing::Values(std::pair{1, true}, std::pair{0, false},
                                         std::pair{2, false}, std::pair{-1, false}));

TEST_F(AdloomTest, AnEmptyKeyStopsTheSdkButHouseAdsAndAnalyticsStart) {
    // This reply holds no key, so the start runs up to the key check and stops there.
    server.Set(testing_support::kIdsPath, {200, "No Data"});
    Adloom* adloom = CreateController();
    adloom->StartMediation();
    Step(3);
    EXPECT_FALSE(adloom->IsInitialized);
    EXPECT_TRUE(Said("Coinwright: Mediation key is empty. Aborting initialization !"));
    EXPECT_THAT(sdk->calls, IsEmpty());
    EXPECT_NE(adloom->_OrvoAds, nullptr);
    EXPECT_NE(adloom->gameObject()->GetComponent<AL_Analytics>(), nullptr);
    EXPECT_THAT(analytics->events, testing::Contains("Initialize"));

    // A later start (the dialog hidden again) may find the key; what the first start attached is
    // kept, never attached twice, and a start while one runs is no second start.
    server.Set(testing_support::kIdsPath,
               {200, testing_support::IdsReply(testing_support::kAppKey)});
    adloom->StartMediation();
    adloom->StartMediation();
    Step(3);
    EXPECT_TRUE(adloom->IsInitialized);
    // Three starts in all: the first found no key, the second initialised, and the third came
    // while the second was running and was ignored.
    EXPECT_EQ(sdk->Count("Init(len=12)"), 1);
    EXPECT_EQ(adloom->gameObject()->GetComponents<Quillmark::OrvoAds::OrvoAds>().size(), 1u);
    EXPECT_EQ(adloom->gameObject()->GetComponents<AL_Analytics>().size(), 1u);
    // One fetch for the failed start and one for the pair of calls; a third would mean that the
    // overlapping start had run.
    EXPECT_EQ(SaidCount("Fetching mediation data from server !"), 2);
}

TEST_F(AdloomTest, TheIntervalRunsInRealTimeToItsExactEnd) {
    Adloom* adloom = TimedController();
    // With an interstitial loaded, only the interval can be the reason for the refusal.
    sdk->InterstitialReady();
    engine::Time::SetTimeScale(0.01f);  // paused: game time nearly stands still
    // 1 s + 75 × 0.25 s = 19.75 s, one frame short of the end. At a time scale of 0.01, an
    // interval counted in game time would still be far from over at 20 s.
    Step(75, kQuarter);                 // 19.75 s
    EXPECT_FALSE(adloom->ShowInterstitial());
    EXPECT_FALSE(Adloom::CanShowAd());
    EXPECT_TRUE(Said(kRefused));
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 0);
    Step(1, kQuarter);  // 20 s
    // The end itself counts as elapsed: at exactly 20 s the ad is allowed.
    EXPECT_TRUE(Adloom::CanShowAd());
    EXPECT_TRUE(adloom->ShowInterstitial());
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 1);
}

TEST_F(AdloomTest, AClosedInterstitialRestartsTheIntervalAndLoadsTheNext) {
    Adloom* adloom = TimedController();
    Step(76, kQuarter);  // 20 s
    sdk->InterstitialReady();
    ASSERT_TRUE(adloom->ShowInterstitial());
    Step(2, kQuarter);  // the player watches, then closes it at 20.5 s
    Forget();
    // The new interval runs from the close at 20.5 s to 40.5 s. Had it run from the show at 20 s,
    // the refusal expected at 40.25 s would not come.
    sdk->InterstitialClosed();
    EXPECT_THAT(sdk->calls, ElementsAre("LoadInterstitial"));
    sdk->InterstitialReady();
    Step(79, kQuarter);  // 40.25 s
    EXPECT_FALSE(adloom->ShowInterstitial());
    EXPECT_FALSE(adloom->ShowCrosspromoInterstitialVideo()) << "house interstitials wait too";
    EXPECT_TRUE(Said("Coinwright: Cannot show crosspromo interstitial before 30 seconds !"));
    Step(1, kQuarter);  // 40.5 s
    EXPECT_TRUE(adloom->ShowInterstitial());
}

TEST_F(AdloomTest, WithTheIntervalOffInterstitialsAreAlwaysAllowed) {
    Adloom* adloom = StartedController();
    EXPECT_TRUE(Adloom::CanShowAd());
    sdk->InterstitialReady();
    EXPECT_TRUE(adloom->ShowInterstitial());
    sdk->InterstitialClosed();
    sdk->InterstitialReady();
    // No time passes between the close and this show, so an interval restarted by the close would
    // refuse it.
    EXPECT_TRUE(adloom->ShowInterstitial());
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 2);
}

TEST_F(AdloomTest, ShowingWithNothingLoadedRequestsOne) {
    Adloom* adloom = StartedController();
    Forget();
    // A show with nothing loaded returns false and sends a load request; it does not show the ad
    // later by itself when the load arrives.
    EXPECT_FALSE(adloom->ShowInterstitial());
    EXPECT_THAT(sdk->calls, ElementsAre("LoadInterstitial"));
    sdk->InterstitialReady();
    EXPECT_TRUE(adloom->ShowInterstitial());
    EXPECT_FALSE(adloom->ShowInterstitial()) << "one load is one show";
}

TEST_F(AdloomTest, ABannerStaysHiddenUntilShownAndHidingLoadsANewOne) {
    Adloom* adloom = StartedController();
    Forget();
    sdk->BannerLoaded();
    // Nobody has asked for a banner yet, so the controller hides it as soon as it loads.
    EXPECT_THAT(sdk->calls, ElementsAre("HideBanner"));
    EXPECT_TRUE(Said("Coinwright: Banner Loaded."));
    Forget();
    adloom->ShowBanner();
    EXPECT_THAT(sdk->calls, ElementsAre("DisplayBanner"));
    Forget();
    adloom->HideBanner();
    // Hiding discards the loaded banner, so a replacement is requested straight away for the next
    // show.
    EXPECT_THAT(sdk->calls, ElementsAre("DestroyBanner", "LoadBanner(Smart,2)"));
    Forget();
    adloom->ShowBanner();
    EXPECT_THAT(sdk->calls, ElementsAre("LoadBanner(Smart,2)", "LoadBanner(Smart,2)"))
        << "the new banner has not loaded yet";
}

TEST_F(AdloomTest, FailuresAreLoggedAndTheNextRequestLoadsAgain) {
    Adloom* adloom = TimedController();
    Forget();
    sdk->BannerLoadFailed("no fill");
    EXPECT_TRUE(Said("Coinwright: Banner Failed to load: no fill"));
    EXPECT_THAT(sdk->calls, IsEmpty()) << "no retry of its own";
    // This is more than a query: with no banner loaded it also requests one, as the next line
    // checks.
    EXPECT_FALSE(adloom->IsBannerAvailable());
    EXPECT_THAT(sdk->calls, ElementsAre("LoadBanner(Smart,2)"));

    // A show that fails: nothing is loaded any more, a new load goes out, the interval stays.
    Step(76, kQuarter);  // 20 s
    sdk->InterstitialReady();
    ASSERT_TRUE(adloom->ShowInterstitial());
    Forget();
    sdk->InterstitialShowFailed("expired");
    EXPECT_THAT(sdk->calls, ElementsAre("LoadInterstitial"));
    // Only a close restarts the interval. After a failed show it stays elapsed, so the replacement
    // can be shown as soon as it loads.
    EXPECT_TRUE(Adloom::CanShowAd());
    EXPECT_FALSE(adloom->ShowInterstitial()) << "the failed one is not shown again";
    sdk->InterstitialReady();
    EXPECT_TRUE(adloom->ShowInterstitial());
}

TEST_F(AdloomTest, RewardedVideoIgnoresTheIntervalAndRewardsOnlyACompletedView) {
    Adloom* adloom = TimedController();
    int rewards = 0;
    // The event is static and the handler refers to a local variable, so it must be cleared before
    // the test returns. An ASSERT that left the test early would skip the Clear at the end and
    // leave a dangling reference.
    Adloom::OnRewardedVideoCompleted.Add([&] { ++rewards; });
    sdk->rewardedVideoAvailable = false;
    adloom->ShowRewardedVideo();
    EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 0);

    sdk->rewardedVideoAvailable = true;
    adloom->ShowRewardedVideo();
    EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 1) << "the interval is still running";
    sdk->RewardedVideoClosed();  // closed early: no reward
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(Said("RewardedVideo completed."));

    adloom->ShowRewardedVideo();
    // The reward arrives as an event of its own before the close; the close alone, as above, pays
    // nothing.
    sdk->RewardedVideoRewarded();
    sdk->RewardedVideoClosed();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(Said("Coinwright: RewardedVideo completed."));
    Adloom::OnRewardedVideoCompleted.Clear();
}

TEST_F(AdloomTest, PauseReachesTheSdkOnlyOnceStarted) {
    Adloom* adloom = CreateController();
    engine().SetApplicationPaused(true);
    EXPECT_THAT(sdk->calls, IsEmpty());
    adloom->StartMediation();
    Step(3);
    Forget();
    // Nothing in between sets the pause back to false, so this repeats the earlier value, and it
    // is still expected to reach the SDK now that mediation has started.
    engine().SetApplicationPaused(true);
    engine().SetApplicationPaused(false);
    EXPECT_THAT(sdk->calls, ElementsAre("OnApplicationPause(1)", "OnApplicationPause(0)"));
}

}  // namespace
