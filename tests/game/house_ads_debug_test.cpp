// The ads debugger's house-ad page on a real launch against the development server: each format
// shown from its row and destroyed again, pressed through the pointer as a developer would, the
// interval that refuses an interstitial, the way back from a full-screen ad, and a run without a
// house-ad controller.
#include "game/screens/house_ads_debug.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "dev_server.h"
#include "game/scenes.h"
#include "game/screens/ads_debugger.h"
#include "houseads/orvo_ads.h"
#include "kit/settings/server_settings.h"
#include "mediation/adloom.h"
#include "mediation/al_settings.h"
#include "platform/core/application.h"
#include "platform/net/http_client.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_rect.h"
#include "support/kit_fixture.h"

using Quillmark::Adloom::Adloom;
using Quillmark::Adloom::ALSettings;
using Quillmark::Shared::AdTypes;
using screens::AdsDebugger;
using screens::HouseAdViews;

namespace {

// Outlives the engine, so the game's connections close before the server stops.
struct WithServer {
    devserver::DevServer server;
};

class HouseAdsDebugTest : public WithServer, public testing_support::KitTest {
  protected:
    HouseAdsDebugTest() {
        std::string error;
        EXPECT_TRUE(RegisterScenes(&error)) << error;
        EnableEveryFormat();
    }
    // The packaged settings leave the icon and the banner off; every row is to show here.
    static void EnableEveryFormat() {
        auto& al = ALSettings::Instance();
        al.enableIconAd = al.enableBannerAd = true;
    }

    // A first launch outside the EEA, up to the main menu with every house format prepared.
    AdsDebugger& Launch() {
        server.SetRegion(devserver::DevServer::Region::OutsideEea);
        EXPECT_TRUE(server.Start(devserver::DevServer::DefaultFixtureDir())) << server.LastError();
        Quillmark::Lumora::Settings::ServerSettings::UseServer(server.BaseUrl());
        net::HttpClient::Instance().SetWaitForReplies(true);
        AdsDebugger* debugger = AdsDebugger::Install();
        EXPECT_NE(debugger, nullptr);
        debugger->Open();
        engine().LoadSceneNow("SplashScreen");
        EXPECT_TRUE(StepUntil(
            [&] {
                return engine().GetActiveScene().name == "GamePlay" &&
                       Shows(*debugger, "House status: House ads: 7 of 7 formats ready");
            },
            20))
            << Value(*debugger, "House status");
        Step(30);  // the menu settles
        return *debugger;
    }
    static bool Shows(const AdsDebugger& d, const std::string& line) {
        const auto& lines = d.Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // What the panel says after "label: "; "(none)" when no line has the label.
    static std::string Value(const AdsDebugger& d, const std::string& label) {
        for (const std::string& line : d.Lines())
            if (line.starts_with(label + ": ")) return line.substr(label.size() + 2);
        return "(none)";
    }
    static std::string Text(const std::string& name) {
        engine::GameObject* o = engine::GameObject::Find(name);
        auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text : "(no " + name + ")";
    }
    void Tap(const std::string& name) {
        engine::GameObject* o = engine::GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name << " is not on screen";
        TapAt(engine::ui::ScreenRectOf(o).center());
    }
    void TapAt(glm::vec2 at) {
        engine::Input::FeedPointer({engine::PointerEventType::Down, at});
        Step();
        engine::Input::FeedPointer({engine::PointerEventType::Up, at});
        Step();
    }
    // The object of the format's first view (the root of its template); nullptr without one.
    static engine::GameObject* ViewObject(AdTypes format) {
        engine::GameObject* view = nullptr;
        auto first = [&]<class View>() {
            const auto views = engine::FindObjectsOfType<View>();
            if (!views.empty()) view = views[0]->gameObject();
        };
        switch (format) {
            case AdTypes::ICON:
                first.operator()<OrvoAdsIcon>();
                break;
            case AdTypes::BANNER:
                first.operator()<OrvoAdsBanner>();
                break;
            case AdTypes::INTERSTITIAL:
                first.operator()<OrvoAdsInterstitial>();
                break;
            case AdTypes::INTERSTITIALVIDEO:
                first.operator()<OrvoAdsInterstitialVideo>();
                break;
            case AdTypes::NATIVE:
                first.operator()<OrvoAdsNative>();
                break;
            case AdTypes::NATIVEVIDEO:
                first.operator()<OrvoAdsNativeVideo>();
                break;
            default:
                first.operator()<OrvoAdsVideo>();
                break;
        }
        return view;
    }
    static int SortingOrderOf(AdTypes format) {
        engine::GameObject* view = ViewObject(format);
        auto* canvas = view ? view->GetComponent<engine::ui::Canvas>() : nullptr;
        return canvas ? canvas->sortingOrder : -1;
    }
    // Whether anything the object or its children draw overlaps the rectangle.
    static bool Covers(engine::GameObject* o, const engine::ui::Rect& r) {
        if (!o || !o->activeInHierarchy()) return false;
        if (o->GetComponent<engine::ui::Graphic>()) {
            const engine::ui::Rect g = engine::ui::ScreenRectOf(o);
            if (g.xMin() < r.xMax() && r.xMin() < g.xMax() && g.yMin() < r.yMax() &&
                r.yMin() < g.yMax())
                return true;
        }
        for (engine::Transform* child : o->transform()->children())
            if (Covers(child->gameObject(), r)) return true;
        return false;
    }
};

struct Row {
    AdTypes format;
    const char* id;    // in the row's object names
    const char* line;  // its label in the lines
    const char* what;  // in the footer
    bool fullScreen;
};
const Row kRows[] = {
    {AdTypes::ICON, "Icon", "House icon", "icon", false},
    {AdTypes::BANNER, "Banner", "House banner", "banner", false},
    {AdTypes::INTERSTITIAL, "Interstitial", "House interstitial", "interstitial", true},
    {AdTypes::INTERSTITIALVIDEO, "InterstitialVideo", "House interstitial video",
     "interstitial video", true},
    {AdTypes::NATIVE, "Native", "House native", "native", false},
    {AdTypes::NATIVEVIDEO, "NativeVideo", "House native video", "native video", false},
    {AdTypes::VIDEO, "Video", "House video", "video", false},
};

// Headless, a show fills its view inside the call; in a window the pictures are decoded on a
// worker thread and the row says so until the view is filled.
TEST_F(HouseAdsDebugTest, EachFormatShowsFromItsRowAboveThePanelAndItsDestroyRemovesIt) {
    ALSettings::Instance().EnableTimer = false;
    AdsDebugger& debugger = Launch();
    Tap("DebugTabHouse");
    ASSERT_EQ(debugger.CurrentTab(), AdsDebugger::Tab::HouseAds);
    struct Headless {
        ~Headless() { engine::Application::SetHeadless(true); }
    } restore;
    for (bool window : {false, true}) {
        engine::Application::SetHeadless(!window);
        for (const Row& r : kRows) {
            SCOPED_TRACE(std::string(r.line) + (window ? " in a window" : " headless"));
            const std::string row = std::string("DebugHouse") + r.id;
            const std::string shown = std::string("Show house ") + r.what + ": shown";
            ASSERT_EQ(HouseAdViews(r.format), 0);
            ASSERT_TRUE(StepUntil([&] { return Text(row + "State") == "ready"; }))
                << Value(debugger, r.line);

            Tap(row + "Show");
            if (window && r.format != AdTypes::VIDEO) {
                EXPECT_EQ(debugger.LastAction(),
                          std::string("Show house ") + r.what + ": decoding its pictures");
                // The decoder runs on its own thread: give it real time.
                EXPECT_TRUE(StepUntil([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return debugger.LastAction() == shown;
                })) << debugger.LastAction();
            }
            EXPECT_EQ(HouseAdViews(r.format), 1);
            EXPECT_EQ(debugger.LastAction(), shown);
            EXPECT_TRUE(Value(debugger, r.line).starts_with("showing, next "))
                << Value(debugger, r.line);
            EXPECT_EQ(Text(row + "State").rfind("showing", 0), 0u) << Text(row + "State");
            EXPECT_EQ(Text(row + "Outcome"), "shown");
            // Drawn over the panel, not hidden behind its card; what the press did stays in
            // sight under the ads that leave the panel visible.
            EXPECT_GT(SortingOrderOf(r.format), AdsDebugger::kSortingOrder);
            if (!r.fullScreen) {
                EXPECT_FALSE(Covers(ViewObject(r.format),
                                    engine::ui::ScreenRectOf(engine::GameObject::Find("Footer"))));
            }

            if (r.fullScreen) {
                // The ad takes every touch: a press where the row's Destroy lies stays with it.
                Tap(row + "Destroy");
                EXPECT_EQ(HouseAdViews(r.format), 1);
                EXPECT_EQ(debugger.LastAction(), shown);
                engine::GameObject::Find(row + "Destroy")
                    ->GetComponent<engine::ui::Button>()
                    ->onClick.Invoke();
            } else {
                // Its ad lies clear of its own row: the Destroy button is still within reach.
                Tap(row + "Destroy");
            }
            EXPECT_EQ(HouseAdViews(r.format), 0);
            EXPECT_EQ(debugger.LastAction(),
                      std::string("Destroy house ") + r.what + ": destroyed 1 view");
            EXPECT_FALSE(Value(debugger, r.line).starts_with("showing")) << Value(debugger, r.line);
            EXPECT_EQ(Text(row + "Outcome"), "destroyed 1 view");
        }
    }
    Tap("DebugHouseIconDestroy");
    EXPECT_EQ(debugger.LastAction(), "Destroy house icon: none on screen");
}

// The interval after the launch refuses interstitials: the row says so. Once it has passed the
// interstitial covers the panel; its own close button leads back, and the restarted interval
// refuses the next.
TEST_F(HouseAdsDebugTest, TheIntervalRefusesAnInterstitialVisiblyAndClosingOneLeadsBack) {
    AdsDebugger& debugger = Launch();
    Tap("DebugTabHouse");
    ASSERT_GT(Adloom::Instance->IntervalLeft(), 1.0);
    Tap("DebugHouseInterstitialShow");
    EXPECT_EQ(HouseAdViews(AdTypes::INTERSTITIAL), 0);
    EXPECT_EQ(Text("DebugHouseInterstitialOutcome").rfind("not shown: the interval has ", 0), 0u)
        << Text("DebugHouseInterstitialOutcome");
    EXPECT_TRUE(Value(debugger, "House interstitial").starts_with("ready (not shown: the interval"))
        << Value(debugger, "House interstitial");

    StepSeconds(Adloom::Instance->IntervalLeft() + 0.1);
    Tap("DebugHouseInterstitialShow");
    const auto views = engine::FindObjectsOfType<OrvoAdsInterstitial>();
    ASSERT_EQ(views.size(), 1u);
    StepSeconds(3.2);  // the close button unlocks
    TapAt(engine::ui::ScreenRectOf(views[0]->Components.CloseBtn->gameObject()).center());
    EXPECT_EQ(HouseAdViews(AdTypes::INTERSTITIAL), 0);
    EXPECT_TRUE(debugger.IsOpen());

    // The panel takes touches again, and the interval restarted with the close.
    Tap("DebugHouseInterstitialShow");
    EXPECT_EQ(debugger.LastAction().rfind("Show house interstitial: not shown: the interval", 0),
              0u)
        << debugger.LastAction();
    EXPECT_EQ(HouseAdViews(AdTypes::INTERSTITIAL), 0);
}

// Without a house-ad controller, or with one that has no catalogue, every row says so and no
// button shows anything.
TEST_F(HouseAdsDebugTest, WithoutAWorkingControllerTheRowsSaySoAndTheButtonsShowNothing) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* status;  // the start of the page's verdict
        const char* state;   // every format row's
        const char* shown;   // what Show did
        const char* destroyed;
    };
    const Case cases[] = {
        {"no mediation controller", [] {}, "No mediation controller", "no controller",
         "no house-ad controller", "no house-ad controller"},
        {"mediation not started",
         [] { engine::GameObject::Create("Coinwright")->AddComponent<Adloom>(); },
         "No house-ad controller", "no controller", "no house-ad controller",
         "no house-ad controller"},
        {"no catalogue",
         [] {
             auto* coinwright = engine::GameObject::Create("Coinwright");
             coinwright->AddComponent<Adloom>();
             coinwright->AddComponent<Quillmark::OrvoAds::OrvoAds>();
         },
         "House ads not initialised", "not ready, no catalogue", "not shown: no catalogue yet",
         "none on screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewEngine();
        EnableEveryFormat();
        ALSettings::Instance().EnableTimer = false;
        c.setUp();
        AdsDebugger* debugger = AdsDebugger::Install();
        ASSERT_NE(debugger, nullptr);
        debugger->Open();
        Step();
        Tap("DebugTabHouse");
        EXPECT_EQ(Value(*debugger, "House status").rfind(c.status, 0), 0u)
            << Value(*debugger, "House status");
        for (const Row& r : kRows) {
            SCOPED_TRACE(r.line);
            const std::string row = std::string("DebugHouse") + r.id;
            EXPECT_EQ(Value(*debugger, r.line), c.state);
            Tap(row + "Show");
            EXPECT_EQ(Text(row + "Outcome"), c.shown);
            EXPECT_EQ(HouseAdViews(r.format), 0);
            Tap(row + "Destroy");
            EXPECT_EQ(Text(row + "Outcome"), c.destroyed);
        }
        EXPECT_TRUE(debugger->IsOpen());
    }
}

}  // namespace
