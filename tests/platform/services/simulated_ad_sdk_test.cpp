// The simulated ad SDK through real engine frames: when its notifications come, what its
// settings do to loads and shows, and its ads on the screen.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "ad_sdk_fixture.h"
#include "platform/services/in_game_alerts.h"
#include "platform/ui/sorting_order.h"

using namespace engine;
using services::AdBannerSize;
using services::AdFormat;
using services::AdSdk;
using State = services::AdFormatStatus::State;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using SimulatedAdSdkTest = services_testing::AdSdkTest;

// A row renews the SDK, runs its `before` step, drops the notes that came of it and then makes the
// one call under test. The notes must still be empty straight after the call, and the first to
// arrive must be the expected text, stamped with a later frame number than the call's.
TEST_F(SimulatedAdSdkTest, EveryNotificationComesOnALaterFrameNeverInsideTheCall) {
    struct Case {
        const char* name;
        bool ready;  // initialised first
        // Brings the SDK to the state the row needs. Its notifications are cleared before the call
        // under test, so they cannot be mistaken for the answer.
        std::function<void(SimulatedAdSdkTest&)> before;
        std::function<void(AdSdk&)> call;
        // The whole text of the first notification: the event name and, for a failure, a colon and
        // the cause.
        std::string expect;
    };
    const auto nothing = [](SimulatedAdSdkTest&) {};
    const Case cases[] = {
        {"banner before Init", false, nothing,
         [](AdSdk& s) { s.LoadBanner(AdBannerSize::Banner, services::kAdBannerBottom); },
         "BannerLoadFailed: SDK not initialised"},
        {"interstitial before Init", false, nothing, [](AdSdk& s) { s.LoadInterstitial(); },
         "InterstitialLoadFailed: SDK not initialised"},
        {"interstitial shown before Init", false, nothing, [](AdSdk& s) { s.ShowInterstitial(); },
         "InterstitialShowFailed: SDK not initialised"},
        {"rewarded shown before Init", false, nothing, [](AdSdk& s) { s.ShowRewardedVideo(); },
         "RewardedVideoShowFailed: SDK not initialised"},
        {"Init with an empty key initialises nothing", false,
         [](SimulatedAdSdkTest& t) {
             // Checked here as well as through the failed load below, so the row shows both the
             // status and its effect on a later request.
             t.sdk->Init("");
             EXPECT_FALSE(t.sdk->Status().initialized);
         },
         [](AdSdk& s) { s.LoadInterstitial(); }, "InterstitialLoadFailed: SDK not initialised"},
        {"rewarded video loads by itself after Init", false, nothing,
         [](AdSdk& s) { s.Init("app-key"); }, "RewardedAvailable"},
        {"banner", true, nothing,
         [](AdSdk& s) { s.LoadBanner(AdBannerSize::Banner, services::kAdBannerTop); },
         "BannerLoaded"},
        {"interstitial", true, nothing, [](AdSdk& s) { s.LoadInterstitial(); },
         "InterstitialReady"},
        {"interstitial loaded already", true,
         [](SimulatedAdSdkTest& t) {
             // The first load is answered and its note cleared before the second is made, so the
             // InterstitialReady the row waits for belongs to the second call: asking for an ad
             // already in hand still gets an answer.
             t.sdk->LoadInterstitial();
             // An ASSERT inside a lambda leaves that lambda and not the test, so after a failure
             // here the row still goes on to make its call.
             ASSERT_TRUE(t.StepUntil("InterstitialReady"));
         },
         [](AdSdk& s) { s.LoadInterstitial(); }, "InterstitialReady"},
        {"interstitial shown without a load", true, nothing, [](AdSdk& s) { s.ShowInterstitial(); },
         "InterstitialShowFailed: No ad loaded"},
        {"rewarded shown while another ad is up", true,
         [](SimulatedAdSdkTest& t) {
             // The interstitial is left open on purpose: the rewarded video must be refused
             // because the screen is taken, which is a different cause from having no ad.
             t.sdk->LoadInterstitial();
             ASSERT_TRUE(t.StepUntil("InterstitialReady"));
             t.sdk->ShowInterstitial();
         },
         [](AdSdk& s) { s.ShowRewardedVideo(); },
         "RewardedVideoShowFailed: An ad is already showing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        if (c.ready) Ready();
        c.before(*this);
        notes.clear();
        // Taken before the call, so the strict comparison at the end of the loop rejects a
        // notification delivered in the same frame.
        const long frame = Time::frameCount();
        Call([&] { c.call(*sdk); });
        // This ASSERT stands in the test body, so a failure ends the whole test and the remaining
        // rows are not run.
        ASSERT_THAT(notes, IsEmpty());
        ASSERT_TRUE(StepUntil(c.expect, 2)) << testing::PrintToString(Notes());
        EXPECT_EQ(notes.front().what, c.expect);
        EXPECT_GT(notes.front().frame, frame);
    }
}

TEST_F(SimulatedAdSdkTest, OneLoadInFlightPerFormat) {
    auto settings = Sure();
    // One second of latency keeps both requests open through the repeated calls below, including
    // the one made half a second later.
    settings.Banner.LatencySeconds = settings.Interstitial.LatencySeconds = 1;
    Renew(settings);
    Ready();
    notes.clear();
    Call([&] {
        sdk->LoadBanner(AdBannerSize::Banner, services::kAdBannerBottom);
        sdk->LoadInterstitial();
        // Ignored while the first ones are on their way, whatever they ask for.
        sdk->LoadBanner(AdBannerSize::Rectangle, services::kAdBannerTop);
        sdk->LoadInterstitial();
    });
    EXPECT_EQ(Of(AdFormat::Banner).state, State::Loading);
    // An ignored call must not count as a load, so two banner calls leave the counter at 1.
    EXPECT_EQ(Of(AdFormat::Banner).loads, 1);
    EXPECT_EQ(Of(AdFormat::Interstitial).loads, 1);
    // Half the latency has passed, so the next interstitial load still meets the first one in
    // flight. The two seconds after it bring the total to 2.5, enough for both answers and for a
    // wrongly accepted repeat to show itself.
    StepSeconds(0.5);
    Call([&] { sdk->LoadInterstitial(); });
    StepSeconds(2);
    // Both formats have the same latency, so the order of the two answers is left open. Exactly
    // one of each is required.
    EXPECT_THAT(Notes(), testing::UnorderedElementsAre("BannerLoaded", "InterstitialReady"));
    EXPECT_EQ(Of(AdFormat::Interstitial).loads, 1);
    sdk->DisplayBanner();
    // The first request wins: a 320 wide banner centred on 540 starts at (540 - 320) / 2 = 110, at
    // the bottom. The ignored 300 x 250 rectangle would have been at 120, 710.
    EXPECT_EQ(ui::ScreenRectOf(sdk->bannerStrip()), (ui::Rect{110, 0, 320, 50}))
        << "the banner first asked for";

    // Once answered, a new load goes out.
    Call([&] { sdk->LoadBanner(AdBannerSize::Large, services::kAdBannerTop); });
    EXPECT_EQ(Of(AdFormat::Banner).loads, 2);
    ASSERT_TRUE(StepUntil("BannerLoaded", 2));
}

TEST_F(SimulatedAdSdkTest, DestroyingTheBannerDropsItsLoadInFlight) {
    // Dropped while the network still works on it, and once its answer is on its way.
    for (const double dropAfter : {0.5, 1.0}) {
        SCOPED_TRACE(dropAfter);
        auto settings = Sure();
        settings.Banner.LatencySeconds = 1;
        Renew(settings);
        Ready();
        notes.clear();
        sdk->LoadBanner(AdBannerSize::Banner, services::kAdBannerBottom);
        StepSeconds(dropAfter);
        sdk->DestroyBanner();
        // The format is idle as soon as the banner is destroyed, with no frame in between, which
        // is what lets the next load start straight away.
        EXPECT_EQ(Of(AdFormat::Banner).state, State::Idle);
        // The next load is not blocked by the dropped one, and only it answers, in its time.
        const double asked = Time::State().unscaledTime;
        sdk->LoadBanner(AdBannerSize::Large, services::kAdBannerBottom);
        StepSeconds(3);
        ASSERT_THAT(Notes(), ElementsAre("BannerLoaded"));
        // Tells the new answer from a leftover one. With a drop after 0.5 s, the old load would
        // have answered about 0.5 s after `asked`, well short of the full second required here.
        // The 1e-6 absorbs floating point rounding.
        EXPECT_GE(notes[0].time, asked + 1 - 1e-6);
        sdk->DisplayBanner();
        // 100 is the height of the Large banner; the dropped request was for one 50 high.
        EXPECT_EQ(ui::ScreenRectOf(sdk->bannerStrip()).height, 100);
    }
}

TEST_F(SimulatedAdSdkTest, FailedLoadsReportTheirCause) {
    struct Case {
        const char* name;
        // Applied to all three formats, so one row checks that they report the same cause.
        std::function<void(services::AdFormatSettings&)> script;
        std::string error;
    };
    const Case cases[] = {
        {"no fill", [](services::AdFormatSettings& f) { f.FillRate = 0; }, "No fill"},
        {"network", [](services::AdFormatSettings& f) { f.LoadFailureRate = 1; }, "Network error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = Sure();
        c.script(settings.Banner);
        c.script(settings.Interstitial);
        c.script(settings.RewardedVideo);
        // Sets the rhythm of the checks below: the first try has failed by 1 s, the second has
        // gone out by 2.5 s, and the third follows about two seconds after the second failure.
        settings.RewardedRetrySeconds = 2;
        Renew(settings);
        sdk->Init("app-key");
        sdk->LoadBanner(AdBannerSize::Banner, services::kAdBannerBottom);
        sdk->LoadInterstitial();
        StepSeconds(1);
        // Exactly two notes: the rewarded video has failed too, but that shows in its status and
        // brings no notification.
        EXPECT_THAT(Notes(), testing::UnorderedElementsAre("BannerLoadFailed: " + c.error,
                                                           "InterstitialLoadFailed: " + c.error));
        for (const AdFormat f :
             {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo}) {
            EXPECT_EQ(Of(f).state, State::Failed);
            EXPECT_EQ(Of(f).lastError, c.error);
        }
        EXPECT_EQ(sdk->bannerView(), nullptr);
        EXPECT_FALSE(sdk->IsRewardedVideoAvailable());

        // The rewarded video tries again by itself, and gets one once the network fills.
        EXPECT_EQ(Of(AdFormat::RewardedVideo).loads, 1);
        StepSeconds(1.5);
        EXPECT_EQ(Of(AdFormat::RewardedVideo).loads, 2);
        // Replacing the settings on the live SDK is enough: the next automatic try uses them,
        // without another Init.
        sdk->settings = Sure();
        ASSERT_TRUE(StepUntil("RewardedAvailable", 2.5));
        EXPECT_EQ(Of(AdFormat::RewardedVideo).loads, 3);
        EXPECT_TRUE(sdk->IsRewardedVideoAvailable());
    }
}

TEST_F(SimulatedAdSdkTest, FillFollowsTheRateAndTheSeed) {
    // The outcome of 200 banner loads at a fill rate of one half.
    const auto run = [this](uint64_t seed) {
        auto settings = Sure();
        settings.Banner.FillRate = 0.5f;
        Renew(settings);
        // Seeded before Init, so that everything Init sets off, the rewarded video's own load
        // included, comes after the seed and the run can be repeated.
        sdk->Seed(seed);
        sdk->Init("app-key");
        std::string outcomes;
        for (int i = 0; i < 200; ++i) {
            sdk->LoadBanner(AdBannerSize::Banner, services::kAdBannerBottom);
            // Two frames are given for the answer. A load still unanswered by then would be
            // written down as '-', just like a refused one.
            Step(2);
            outcomes += Of(AdFormat::Banner).state == State::Loaded ? 'F' : '-';
        }
        return outcomes;
    };
    const std::string first = run(7);
    const auto fills = std::count(first.begin(), first.end(), 'F');
    // At one half, 200 loads give 100 fills on average with a standard deviation of about 7, so
    // the limits of 70 and 130 lie more than four deviations away. They catch a rate that is
    // ignored, not a slight bias.
    EXPECT_GT(fills, 70);
    EXPECT_LT(fills, 130);
    EXPECT_EQ(run(7), first) << "a seed gives the same answers";
    EXPECT_NE(run(8), first);
}

TEST_F(SimulatedAdSdkTest, AnswersWaitForTheLatency) {
    struct Case {
        const char* name;
        std::function<void(AdSdk&)> call;
        std::string expect;
    };
    const Case cases[] = {
        {"banner", [](AdSdk& s) { s.LoadBanner(AdBannerSize::Banner, services::kAdBannerBottom); },
         "BannerLoaded"},
        {"interstitial", [](AdSdk& s) { s.LoadInterstitial(); }, "InterstitialReady"},
        {"rewarded video", [](AdSdk& s) { s.Init("app-key"); }, "RewardedAvailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the default settings and not from Sure(), with the latency alone changed.
        services::AdSdkSettings settings;
        for (auto* f : {&settings.Banner, &settings.Interstitial, &settings.RewardedVideo})
            f->LatencySeconds = 0.75f;
        Renew(settings);
        // Init itself starts the rewarded load, so in that row Init is the call under test. The
        // other rows initialise first and wait 1 s, longer than the 0.75 s latency, so that the
        // rewarded answer is out of the way before the clock starts.
        if (c.expect != "RewardedAvailable") {
            sdk->Init("app-key");
            StepSeconds(1);
            notes.clear();
        }
        const double asked = Time::State().unscaledTime;
        c.call(*sdk);
        ASSERT_TRUE(StepUntil(c.expect, 2));
        EXPECT_GE(notes.back().time, asked + 0.75 - 1e-6);
        // Answers come on frame boundaries, so up to three frames beyond the latency are allowed.
        // The check above rules out an early one.
        EXPECT_LE(notes.back().time, asked + 0.75 + 3 * kFrame);
    }
}

TEST_F(SimulatedAdSdkTest, ShowOfAnExpiredOrFailingAdFailsAndSpendsIt) {
    struct Case {
        const char* name;
        AdFormat format;
        std::function<void(services::AdFormatSettings&)> script;
        // Seconds between the ad being ready and the show. With an expiry of 2 s, 1.5 falls inside
        // the ad's life and 2.5 outside it.
        double wait;
        std::string error;  // empty: it shows
    };
    const auto expiry = [](services::AdFormatSettings& f) { f.ExpirySeconds = 2; };
    const auto failing = [](services::AdFormatSettings& f) { f.ShowFailureRate = 1; };
    const Case cases[] = {
        {"fresh interstitial", AdFormat::Interstitial, expiry, 1.5, ""},
        {"expired interstitial", AdFormat::Interstitial, expiry, 2.5, "Ad expired"},
        {"failing interstitial", AdFormat::Interstitial, failing, 0, "Show failed"},
        {"fresh rewarded", AdFormat::RewardedVideo, expiry, 1.5, ""},
        {"expired rewarded", AdFormat::RewardedVideo, expiry, 2.5, "Ad expired"},
        {"failing rewarded", AdFormat::RewardedVideo, failing, 0, "Show failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = Sure();
        // Only the format under test gets the script; the other keeps the settings from Sure().
        c.script(c.format == AdFormat::Interstitial ? settings.Interstitial
                                                    : settings.RewardedVideo);
        Renew(settings);
        Ready();
        const bool interstitial = c.format == AdFormat::Interstitial;
        if (interstitial) {
            sdk->LoadInterstitial();
            ASSERT_TRUE(StepUntil("InterstitialReady"));
        }
        StepSeconds(c.wait);
        notes.clear();
        Call([&] { interstitial ? sdk->ShowInterstitial() : sdk->ShowRewardedVideo(); });
        if (c.error.empty()) {
            // A show that works puts the view up and changes the state without waiting for a
            // notification.
            EXPECT_NE(sdk->fullScreenView(), nullptr);
            EXPECT_EQ(Of(c.format).state, State::Showing);
            continue;
        }
        const std::string failed =
            (interstitial ? "InterstitialShowFailed: " : "RewardedVideoShowFailed: ") + c.error;
        ASSERT_TRUE(StepUntil(failed, 1));
        EXPECT_EQ(sdk->fullScreenView(), nullptr);
        // (A rewarded video is on its way again already.)
        EXPECT_EQ(Of(c.format).state, interstitial ? State::Failed : State::Loading);
        EXPECT_EQ(Of(c.format).lastError, c.error);
        // A failed show is not counted as a show.
        EXPECT_EQ(Of(c.format).shows, 0);
        if (interstitial) {
            // Spent: the next load asks the network again.
            sdk->LoadInterstitial();
            EXPECT_EQ(Of(c.format).loads, 2);
        } else {
            // Gone, then back by itself.
            EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
            ASSERT_TRUE(StepUntil("RewardedAvailable", 2));
            // The order matters to listeners: the failure is reported first, then the loss of the
            // ad, then the new one.
            EXPECT_THAT(Notes(), ElementsAre(failed, "RewardedUnavailable", "RewardedAvailable"));
        }
    }
}

TEST_F(SimulatedAdSdkTest, RewardOnlyForAVideoPlayedToTheEnd) {
    // In the window, where nothing closes by itself.
    Application::SetHeadless(false);
    Ready();
    notes.clear();
    const double shown = Time::State().unscaledTime;
    sdk->ShowRewardedVideo();
    EXPECT_EQ(sdk->countdownText(), "Reward in 5 s");
    StepSeconds(4.9);
    EXPECT_EQ(Count("RewardedVideoRewarded"), 0);
    // The countdown rounds up: at 4.9 s there is 0.1 s left, which still reads as 1 s, so it does
    // not say 0 while the reward is outstanding.
    EXPECT_EQ(sdk->countdownText(), "Reward in 1 s");
    ASSERT_TRUE(StepUntil("RewardedVideoRewarded", 0.5));
    EXPECT_GE(notes.back().time, shown + 5 - 1e-6);
    EXPECT_EQ(sdk->countdownText(), "Reward earned");
    ASSERT_NE(sdk->fullScreenView(), nullptr) << "the player closes it";
    StepSeconds(2);
    TapClose();
    ASSERT_TRUE(StepUntil("RewardedAvailable", 2)) << "loaded again after the close";
    EXPECT_THAT(Notes(), ElementsAre("RewardedUnavailable", "RewardedVideoRewarded",
                                     "RewardedVideoClosed", "RewardedAvailable"));
    EXPECT_EQ(Of(AdFormat::RewardedVideo).shows, 1);
    // One load after Init and one after the close; the show itself asks for none while the video
    // is open.
    EXPECT_EQ(Of(AdFormat::RewardedVideo).loads, 2);

    // Closed early: closed, and no reward ever after.
    notes.clear();
    sdk->ShowRewardedVideo();
    // Two of the five seconds are played. The 8 s after the close run well past the moment the
    // reward would have been due, so a countdown that survived the close would be noticed.
    StepSeconds(2);
    TapClose();
    EXPECT_EQ(sdk->fullScreenView(), nullptr);
    StepSeconds(8);
    EXPECT_THAT(Notes(),
                ElementsAre("RewardedUnavailable", "RewardedVideoClosed", "RewardedAvailable"));
}

TEST_F(SimulatedAdSdkTest, PauseHoldsTheCountdown) {
    Ready();
    const double shown = Time::State().unscaledTime;
    sdk->ShowRewardedVideo();
    StepSeconds(1);
    sdk->OnApplicationPause(true);
    EXPECT_TRUE(sdk->Status().paused);
    // Twice the length of the whole countdown, so one that went on during the pause would
    // certainly have finished.
    StepSeconds(10);
    EXPECT_EQ(Count("RewardedVideoRewarded"), 0);
    EXPECT_EQ(sdk->countdownText(), "Reward in 4 s");
    sdk->OnApplicationPause(false);
    ASSERT_TRUE(StepUntil("RewardedVideoRewarded", 4.1));
    // Unscaled time runs on through the pause: 1 s played, 10 s paused and 4 s played make 15 s
    // from the show to the reward.
    EXPECT_GE(notes.back().time, shown + 15 - 1e-6);
}

TEST_F(SimulatedAdSdkTest, HeadlessFullScreenAdsCloseByThemselves) {
    struct Case {
        bool headless;
        AdFormat format;
        std::vector<std::string> after;  // what follows the show, 10 s later
        // For a rewarded video this is also when the reward falls due, so `after` pins the order
        // of the two: rewarded before closed.
        double closesAfter;              // seconds; 0: stays open
    };
    const Case cases[] = {
        {true, AdFormat::Interstitial, {"InterstitialClosed"}, 3},
        {true,
         AdFormat::RewardedVideo,
         {"RewardedUnavailable", "RewardedVideoRewarded", "RewardedVideoClosed",
          "RewardedAvailable"},
         5},
        {false, AdFormat::Interstitial, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.headless << " " << static_cast<int>(c.format));
        Application::SetHeadless(c.headless);
        Renew();
        Ready();
        const bool interstitial = c.format == AdFormat::Interstitial;
        if (interstitial) {
            sdk->LoadInterstitial();
            ASSERT_TRUE(StepUntil("InterstitialReady"));
        }
        notes.clear();
        const double shown = Time::State().unscaledTime;
        interstitial ? sdk->ShowInterstitial() : sdk->ShowRewardedVideo();
        StepSeconds(10);
        EXPECT_EQ(Notes(), c.after);
        // Ties the two together: the view must be gone exactly in the rows that expect a close.
        EXPECT_EQ(sdk->fullScreenView() == nullptr, c.closesAfter > 0);
        for (const auto& n : notes)
            if (n.what.find("Closed") != std::string::npos) {
                EXPECT_GE(n.time, shown + c.closesAfter - 1e-6);
                EXPECT_LE(n.time, shown + c.closesAfter + 3 * kFrame);
            }
    }
}

TEST_F(SimulatedAdSdkTest, InterstitialTakesEveryTouchButItsCloseButton) {
    int screenClicks = 0;
    // A button as large as the screen lies under the ad and counts the touches that get through.
    auto* screen = ImageBox("Screen", canvas, 0, 0, 540, 960)->AddComponent<ui::Button>();
    screen->onClick.AddListener([&] { ++screenClicks; });
    Ready();
    sdk->LoadInterstitial();
    ASSERT_TRUE(StepUntil("InterstitialReady"));
    // An alert up at the time goes under the ad, as the game's page does under an ad's.
    engine().services().Get<services::AlertDialogs>().Show({"Below", "", {{"Ok"}}});
    notes.clear();
    sdk->ShowInterstitial();
    Step();

    const ui::Rect close = sdk->closeButton()->GetComponent<ui::Graphic>()->ScreenRect();
    // With y counted upwards on a 540 x 960 screen, these two limits put the close button in the
    // top right corner.
    EXPECT_GT(close.xMin(), 400);
    EXPECT_GT(close.yMin(), 820);
    // Two opposite corners, the centre, a point near the top left, and one 4 units left of the
    // close button, to show that a near miss does not close the ad.
    const glm::vec2 points[] = {
        {1, 1}, {539, 959}, {270, 480}, {20, 940}, {close.xMin() - 4, close.center().y}};
    for (const glm::vec2 p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        // The touch may land on a child of the ad, so the root of what was hit is compared with
        // the view.
        EXPECT_EQ(ui::RaycastUI(p)->transform()->root()->gameObject(), sdk->fullScreenView());
        Tap(p);
    }
    EXPECT_EQ(screenClicks, 0);
    EXPECT_THAT(notes, IsEmpty());

    // The fader still covers it.
    GameObject* fader = GameObject::Create("Fader");
    fader->AddComponent<ui::Canvas>()->sortingOrder = ui::SortingOrder::kFader;
    GameObject* veil = ImageBox("Veil", fader, 0, 0, 540, 960);
    EXPECT_EQ(ui::RaycastUI({270, 480}), veil);
    // The veil covers the close button too, so the fader has to be gone, with a frame for it to
    // go, before the tap below can reach the ad.
    Destroy(fader);
    Step();

    TapClose();
    const long closedIn = Time::frameCount();
    EXPECT_EQ(sdk->fullScreenView(), nullptr);
    ASSERT_TRUE(StepUntil("InterstitialClosed", 1));
    // The view disappears with the tap, but the notification still waits for a later frame.
    EXPECT_GT(notes.back().frame, closedIn);
    EXPECT_EQ(Of(AdFormat::Interstitial).state, State::Idle) << "a show uses the ad up";
    // The cast is to a reference, so it throws if the registered service is of another type, and
    // the test fails there.
    auto& alerts =
        dynamic_cast<services::InGameAlerts&>(engine().services().Get<services::AlertDialogs>());
    // The alert opened before the ad is still up, so it is answered first. The final count of 1
    // also shows that this tap did not fall through to the screen.
    Tap(alerts.buttons().at(0)->GetComponent<ui::Graphic>()->ScreenRect().center());
    Tap({1, 1});
    EXPECT_EQ(screenClicks, 1) << "with the ad gone the screen takes touches again";
}

TEST_F(SimulatedAdSdkTest, FullScreenAdOutlivesASceneLoadAndCanStillBeClosed) {
    Engine::RegisterScene("AdSdkTestEmptyScene", [] {});
    Application::SetHeadless(false);
    Ready();
    sdk->ShowRewardedVideo();
    engine().LoadScene("AdSdkTestEmptyScene");
    Step(2);
    ASSERT_NE(sdk->fullScreenView(), nullptr);
    // The scene took its event system with it; the ad brings one.
    ASSERT_NE(ui::EventSystem::current(), nullptr);
    TapClose();
    ASSERT_TRUE(StepUntil("RewardedVideoClosed", 1));

    // Destroyed by someone else: closed all the same (without a reward), so nobody waits for
    // it forever.
    StepSeconds(0.5);
    ASSERT_TRUE(sdk->IsRewardedVideoAvailable());
    notes.clear();
    sdk->ShowRewardedVideo();
    // Takes the view away without the close button, as outside code could. The 6 s that follow
    // exceed the 5 s countdown, so a reward still pending would turn up.
    Destroy(sdk->fullScreenView());
    StepSeconds(6);
    EXPECT_EQ(Count("RewardedVideoClosed"), 1);
    EXPECT_EQ(Count("RewardedVideoRewarded"), 0);
}

TEST_F(SimulatedAdSdkTest, BannerIsPlacedBySizeAndPositionAndHiddenUntilDisplayed) {
    struct Case {
        AdBannerSize size;
        int32_t position;
        int screenWidth;
        ui::Rect rect;
    };
    // Rectangles are x, y, width, height on a screen 960 high. A Rectangle at the top has x = (540
    // - 300) / 2 = 120 and y = 960 - 250 = 710. Positions 0 and 99 are expected to end up at the
    // bottom.
    const Case cases[] = {
        {AdBannerSize::Banner, services::kAdBannerTop, 540, {110, 910, 320, 50}},
        {AdBannerSize::Banner, services::kAdBannerBottom, 540, {110, 0, 320, 50}},
        {AdBannerSize::Large, services::kAdBannerBottom, 540, {110, 0, 320, 100}},
        {AdBannerSize::Rectangle, services::kAdBannerTop, 540, {120, 710, 300, 250}},
        {AdBannerSize::Smart, services::kAdBannerTop, 540, {0, 910, 540, 50}},
        {AdBannerSize::Banner, 0, 540, {110, 0, 320, 50}},
        {AdBannerSize::Banner, 99, 540, {110, 0, 320, 50}},
    };
    Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.size) << " at " << c.position);
        notes.clear();
        sdk->LoadBanner(c.size, c.position);
        ASSERT_TRUE(StepUntil("BannerLoaded", 1));
        ASSERT_NE(sdk->bannerView(), nullptr);
        // Measured while the banner is still hidden: its place is settled by the load, not by the
        // display.
        const ui::Rect rect = ui::ScreenRectOf(sdk->bannerStrip());
        EXPECT_EQ(rect, c.rect);
        EXPECT_FALSE(sdk->bannerView()->activeInHierarchy());
        EXPECT_NE(ui::RaycastUI(c.rect.center()), sdk->bannerStrip());
        EXPECT_EQ(Of(AdFormat::Banner).state, State::Loaded);

        sdk->DisplayBanner();
        EXPECT_EQ(ui::RaycastUI(c.rect.center()), sdk->bannerStrip());
        EXPECT_EQ(Of(AdFormat::Banner).state, State::Showing);
        sdk->HideBanner();
        EXPECT_NE(ui::RaycastUI(c.rect.center()), sdk->bannerStrip());
        // Hiding keeps the ad, so the state goes back to Loaded and the next display needs no new
        // load.
        EXPECT_EQ(Of(AdFormat::Banner).state, State::Loaded);
        sdk->DisplayBanner();
        sdk->DestroyBanner();
        EXPECT_EQ(Of(AdFormat::Banner).state, State::Idle);
        // The state is idle at once, while the view is looked for after a frame has passed.
        Step();
        EXPECT_EQ(sdk->bannerView(), nullptr);
        sdk->DisplayBanner();
        EXPECT_EQ(sdk->bannerView(), nullptr) << "nothing left to display";
    }

    // The smart banner spans any width.
    Screen::SetResolution(800, 960);
    sdk->LoadBanner(AdBannerSize::Smart, services::kAdBannerBottom);
    ASSERT_TRUE(StepUntil("BannerLoaded", 1));
    const ui::Rect smart = ui::ScreenRectOf(sdk->bannerStrip());
    EXPECT_EQ(smart.x, 0);
    EXPECT_EQ(smart.width, 800);
}

TEST_F(SimulatedAdSdkTest, TheAppKeyNeverReachesTheLog) {
    const std::string key = "k3y-9f8e7d6c5b4a3921";
    sdk->SetConsent(true);
    sdk->ValidateIntegration();
    sdk->Init(key);
    // A second Init must not replace the first: the status below still gives the length of the
    // first key, 20, and not the 16 of this one.
    sdk->Init("another-key-0000");
    sdk->LoadBanner(AdBannerSize::Banner, services::kAdBannerBottom);
    sdk->LoadInterstitial();
    StepSeconds(1);
    sdk->ShowInterstitial();
    StepSeconds(4);
    const auto status = sdk->Status();
    EXPECT_TRUE(status.initialized);
    EXPECT_TRUE(status.consent);
    EXPECT_TRUE(status.validated);
    EXPECT_EQ(status.keyLength, key.size());
    EXPECT_TRUE(log().Contains("app key of 20 characters"));
    for (const auto& e : log().Entries()) {
        // Searches for eight characters from the middle of the key, so a log line that shortens it
        // or prints a part containing them is caught as well.
        EXPECT_EQ(e.message.find(key.substr(4, 8)), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("another-key"), std::string::npos) << e.message;
    }
}

}  // namespace
