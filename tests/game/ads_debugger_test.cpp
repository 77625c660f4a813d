// The ads debugger: its verdict on why no ad shows, and the panel on a real launch against the
// development server, with the simulated ad SDK, pressed through the pointer as a developer
// would.
#include "game/screens/ads_debugger.h"

#include <algorithm>
#include <functional>
#include <string>

#include "dev_server.h"
#include "game/scenes.h"
#include "kit/settings/server_settings.h"
#include "platform/core/time.h"
#include "platform/data/preference_store.h"
#include "platform/net/http_client.h"
#include "platform/services/simulated_ad_sdk.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_rect.h"
#include "support/kit_fixture.h"

using screens::AdsDebugger;
using screens::AdsDebugReport;
using screens::Tone;

namespace {

// Everything in place, nothing in the way.
AdsDebugReport Ready() {
    AdsDebugReport r;
    r.controller = r.privacyStarted = r.regionChecked = r.initialized = true;
    r.region = Quillmark::Adloom::EEARegionStatus::NotInEEA;
    r.consentStored = 1;
    r.keyLength = 21;
    r.sdkPresent = r.sdk.initialized = true;
    r.advertisements = r.saveLoaded = true;
    return r;
}

TEST(AdsDebugReportTest, TheVerdictNamesTheFirstBlockerTheStartUpMeets) {
    struct Case {
        const char* what;
        std::function<void(AdsDebugReport&)> change;
        Tone tone;
        const char* says;
    };
    const Case cases[] = {
        {"ready", [](AdsDebugReport&) {}, Tone::Good, "Mediation ready"},
        {"interval", [](AdsDebugReport& r) { r.intervalLeft = 12.5; }, Tone::Good, "interval"},
        {"interval off", [](AdsDebugReport& r) { r.intervalLeft = 0, r.timerEnabled = false; },
         Tone::Good, "Mediation ready"},
        {"no controller", [](AdsDebugReport& r) { r.controller = false; }, Tone::Bad,
         "Coinwright is missing"},
        {"ads off", [](AdsDebugReport& r) { r.advertisements = false; }, Tone::Bad,
         "EnableAdvertisements"},
        {"ads removed", [](AdsDebugReport& r) { r.removeAds = true; }, Tone::Bad, "RemoveAds"},
        {"no project record", [](AdsDebugReport& r) { r.privacyStarted = r.initialized = false; },
         Tone::Warn, "project record"},
        {"region", [](AdsDebugReport& r) { r.regionChecked = r.initialized = false; }, Tone::Warn,
         "region check"},
        {"consent", [](AdsDebugReport& r) { r.consentShown = true, r.initialized = false; },
         Tone::Warn, "consent dialog"},
        {"exchange", [](AdsDebugReport& r) { r.starting = true, r.initialized = false; },
         Tone::Warn, "fetching the mediation ids"},
        {"no key", [](AdsDebugReport& r) { r.keyLength = 0, r.initialized = false; }, Tone::Bad,
         "key for Google is empty"},
        {"Apple's key",
         [](AdsDebugReport& r) {
             r.keyLength = 0, r.initialized = false;
             r.platform = Quillmark::Shared::Platforms::Apple;
         },
         Tone::Bad, "key for Apple"},
        {"SDK", [](AdsDebugReport& r) { r.sdk.initialized = false; }, Tone::Bad, "SDK"},
        // The key stays empty until the exchange has run: while the player is asked, the
        // dialog is what holds mediation back, not the key.
        {"consent before the key",
         [](AdsDebugReport& r) { r.consentShown = true, r.keyLength = 0, r.initialized = false; },
         Tone::Warn, "consent dialog"},
        {"switch before the flow",
         [](AdsDebugReport& r) { r.advertisements = false, r.privacyStarted = false; }, Tone::Bad,
         "EnableAdvertisements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsDebugReport r = Ready();
        c.change(r);
        const auto verdict = screens::Diagnose(r);
        EXPECT_EQ(verdict.tone, c.tone) << verdict.text;
        EXPECT_NE(verdict.text.find(c.says), std::string::npos) << verdict.text;
    }
}

// The panel keeps one widget per row, so every report must give the same rows in the same order.
TEST(AdsDebugReportTest, EveryReportHasTheSameRows) {
    AdsDebugReport bare;
    AdsDebugReport full = Ready();
    full.sdk.formats[0].lastError = "No fill";
    full.placements.resize(9);
    bare.placements.resize(9);
    const auto a = screens::ReportRows(bare);
    const auto b = screens::ReportRows(full);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].label, b[i].label);
        EXPECT_EQ(a[i].section, b[i].section);
    }
    EXPECT_EQ(b[7].detail, "last error: No fill") << b[7].label;

    // The house page likewise, its format rows where the panel looks for them.
    full.houseController = full.houseAds = true;
    full.houseProjects = 4;
    for (auto& f : full.house) f.enabled = f.ready = true;
    full.house[2].views = 2;
    const auto c = screens::HouseAdRows(bare);
    const auto d = screens::HouseAdRows(full);
    ASSERT_EQ(c.size(), d.size());
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].label, d[i].label);
        EXPECT_EQ(c[i].section, d[i].section);
    }
    ASSERT_EQ(d.size(), screens::kHouseInfoRows + screens::kHouseAdFormats.size());
    for (size_t f = 0; f < screens::kHouseAdFormats.size(); ++f)
        EXPECT_EQ(d[screens::kHouseInfoRows + f].label,
                  screens::HouseAdName(screens::kHouseAdFormats[f]));
    EXPECT_EQ(d[screens::kHouseInfoRows + 2].value, "showing 2 views, next ready");
}

constexpr const char* kGoogleKey = "dev-google-iskey-1001";

// Outlives the engine, so the game's connections close before the server stops (it would wait
// for them otherwise).
struct WithServer {
    devserver::DevServer server;
};

class AdsDebuggerTest : public WithServer, public testing_support::KitTest {
  protected:
    AdsDebuggerTest() {
        std::string error;
        EXPECT_TRUE(RegisterScenes(&error)) << error;
    }

    // Starts the development server with its packaged fixture and points the game at it.
    void Serve(devserver::DevServer::Region region) {
        server.SetRegion(region);
        ASSERT_TRUE(server.Start(devserver::DevServer::DefaultFixtureDir())) << server.LastError();
        Quillmark::Lumora::Settings::ServerSettings::UseServer(server.BaseUrl());
        net::HttpClient::Instance().SetWaitForReplies(true);
    }
    AdsDebugger& Launch() {
        AdsDebugger* debugger = AdsDebugger::Install();
        EXPECT_NE(debugger, nullptr);
        debugger->Open();
        engine().LoadSceneNow("SplashScreen");
        return *debugger;
    }
    static bool Shows(const AdsDebugger& d, const std::string& line) {
        const auto& lines = d.Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    services::SimulatedAdSdk& Sdk() {
        return dynamic_cast<services::SimulatedAdSdk&>(engine::GetService<services::AdSdk>());
    }
};

// A first run in the EEA: the panel says mediation waits for the dialog, answering it starts
// mediation, and the panel then shows the key's length, never the key; its buttons show ads.
TEST_F(AdsDebuggerTest, InTheEeaItWaitsForConsentThenShowsTheRunningMediation) {
    Serve(devserver::DevServer::Region::InEea);
    AdsDebugger& debugger = Launch();
    ASSERT_TRUE(StepUntil([&] { return Shows(debugger, "Consent: 2 not asked yet"); }));
    Step(30);  // the dialog holds: nothing starts behind it
    EXPECT_TRUE(Shows(debugger, "Status: Mediation waits for the consent dialog's answer"))
        << debugger.Lines().front();
    EXPECT_TRUE(Shows(debugger, "Region: InEEA"));
    EXPECT_TRUE(Shows(debugger, "Key: none"));
    EXPECT_FALSE(log().Contains("Initializing Mediation!"));

    Tap("PrivacyToggle");
    Tap("AcceptButton");
    ASSERT_TRUE(StepUntil([&] { return Shows(debugger, "Controller: initialised"); }));
    EXPECT_TRUE(Shows(debugger, "Key: 21 characters"));
    EXPECT_TRUE(Shows(debugger, "Consent: 1 given, SDK told yes"));
    EXPECT_TRUE(Shows(debugger, "SDK: initialised, validated"));
    EXPECT_TRUE(Shows(debugger, "Status: Mediation ready; interstitial interval running"));
    ASSERT_TRUE(StepUntil([&] { return Shows(debugger, "Banner: loaded, 1 load, 0 shows"); }));

    Tap("DebugBannerShow");
    EXPECT_EQ(debugger.LastAction(), "Show banner: shown");
    Step(2);
    ASSERT_NE(Sdk().bannerView(), nullptr);
    EXPECT_TRUE(Sdk().bannerView()->activeSelf()) << "the banner is on screen";
    EXPECT_TRUE(Shows(debugger, "Banner: showing, 1 load, 1 show"));
    // The interval has 20 s to go: the controller refuses, and the panel says so.
    Tap("DebugInterstitialShow");
    EXPECT_EQ(debugger.LastAction().rfind("Show interstitial: not shown: the interval has", 0), 0u)
        << debugger.LastAction();
    EXPECT_EQ(Sdk().fullScreenView(), nullptr);
    for (const std::string& line : debugger.Lines())
        EXPECT_EQ(line.find(kGoogleKey), std::string::npos) << line;
    EXPECT_FALSE(log().Contains(kGoogleKey));
}

// A project the server holds no mediation data for: the panel says the key is empty.
TEST_F(AdsDebuggerTest, AProjectWithoutMediationDataShowsAnEmptyKey) {
    Serve(devserver::DevServer::Region::OutsideEea);
    Quillmark::Lumora::Settings::LumoSettings::Instance().ProjectID = 1020;
    AdsDebugger& debugger = Launch();
    ASSERT_TRUE(StepUntil([&] { return log().Contains("Initializing Analytics !"); }));
    Step(20);
    EXPECT_TRUE(log().Contains("Mediation data is not available on the server for this project!"));
    EXPECT_TRUE(
        Shows(debugger, "Status: Mediation key for Google is empty: initialisation aborted"))
        << debugger.Lines().front();
    EXPECT_TRUE(Shows(debugger, "Key: none"));
    EXPECT_TRUE(Shows(debugger, "Controller: aborted: no key"));
    EXPECT_TRUE(Shows(debugger, "Consent: 1 given"))
        << "outside the EEA consent is stored as given";
}

TEST_F(AdsDebuggerTest, F9OpensAndClosesItAndTheCloseButtonClosesIt) {
    AdsDebugger* debugger = AdsDebugger::Install();
    ASSERT_NE(debugger, nullptr);
    EXPECT_EQ(AdsDebugger::Install(), debugger) << "one debugger a run";
    engine().LoadSceneNow("GamePlay");
    Step(2);
    EXPECT_FALSE(debugger->IsOpen()) << "it starts closed";
    engine::Input::FeedKey(engine::KeyCode::F9);
    Step();
    EXPECT_TRUE(debugger->IsOpen());
    Step(3);
    EXPECT_TRUE(debugger->IsOpen()) << "one press opens it once";
    Tap("DebugClose");
    EXPECT_FALSE(debugger->IsOpen());
    engine::Input::FeedKey(engine::KeyCode::F9);
    Step();
    engine::Input::FeedKey(engine::KeyCode::F9);
    Step();
    EXPECT_FALSE(debugger->IsOpen());
}

TEST_F(AdsDebuggerTest, ProductionBuildsHaveNone) {
    Quillmark::Lumora::Settings::LumoSettings::Instance().ProjectStage =
        Quillmark::Shared::Stage::PRODUCTION;
    EXPECT_EQ(AdsDebugger::Install(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("AdsDebugger"), nullptr);
}

}  // namespace
