// The game's main menu in the main scene, pressed through the pointer as a player would: every
// button reaches its operation, the settings screen's sliders and buttons work, and the layout
// keeps every button on screen, apart and clear of the banner in either orientation.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "game/scenes.h"
#include "game/screens/fader_templates.h"
#include "game/sound_controller_object.h"
#include "kit/scenes/lumo_interface_controller.h"
#include "kit/settings/server_settings.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "mediation/adloom.h"
#include "mediation/al_privacy_consent.h"
#include "platform/data/json_mapper.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_rect.h"
#include "support/kit_fixture.h"
#include "support/recording_services.h"

using engine::GameObject;
using Quillmark::Adloom::Adloom;
using Quillmark::Adloom::AL_PrivacyConsent;
using Quillmark::Lumora::Generic::Lumo_InterfaceController;
using Quillmark::Lumora::Generic::Lumo_SFXController;
using Quillmark::Lumora::Settings::LumoSettings;
using Quillmark::Lumora::Settings::ServerSettings;
using Quillmark::Shared::SharedUtils;
using testing_support::ReadText;

namespace {

// One whole screen change, the cover coming up and going away again. Waiting this long after a tap
// lets the new screen be in place before it is checked.
constexpr double kFade = screens::kFadeOutSeconds + screens::kFadeInSeconds;
constexpr const char* kYoutube = "https://www.youtube.com/@quillmarkgames";
// The height of the banner strip at the bottom of the screen, in canvas units.
constexpr float kBannerHeight = 50;

class MainMenuScreenTest : public testing_support::KitTest {
  protected:
    MainMenuScreenTest() {
        std::string error;
        EXPECT_TRUE(RegisterScenes(&error)) << error;
        Prepare();
    }
    // The server settings and the screen size are reached through static calls and do not belong
    // to the fixture, so they are put back here for whichever test runs next.
    ~MainMenuScreenTest() override {
        ServerSettings::ResetInstance();
        engine::Screen::SetResolution(engine::Screen::kDefaultWidth,
                                      engine::Screen::kDefaultHeight);
    }

    // Has to run before Load(), because the menu decides from the settings which link buttons to
    // show. It also points the four recorder members at the services of the current run.
    void Prepare() {
        SharedUtils::EnableLogs = true;
        // The menu's ads start the privacy check; nothing listens there, so it ends offline.
        ServerSettings::UseServer("http://127.0.0.1:1");
        LumoSettings::Instance().SocialMedia_Youtube = kYoutube;
        std::tie(alerts, urls, shares, reviews) = testing_support::ProvideMenuServices(engine());
    }
    // Starts again inside one test, so that a case does not see what an earlier one recorded. The
    // recorder pointers change here, and sound is stale until the next Load().
    void NewRun() {
        ResetRun();
        Prepare();
    }
    // The main scene, with the run's sound controller that the splash would have left.
    void Load() {
        {
            // The inner braces end the build scope once the sound controller is made, before the
            // scene load starts.
            engine::Engine::BuildScope scope;
            sound = BuildSoundController();
        }
        engine().LoadSceneNow("GamePlay");
        Step(2);
    }

    // Centre of the object on screen. A missing object fails the test and gives (0, 0), so the
    // remaining checks still run without following a null pointer.
    static glm::vec2 Middle(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name << " is not on screen";
        return o ? engine::ui::ScreenRectOf(o).center() : glm::vec2{};
    }
    // A step follows the event so that the interface handles the press before the next event is
    // fed.
    void Press(glm::vec2 at) {
        engine::Input::FeedPointer({engine::PointerEventType::Down, at});
        Step();
    }
    void Release(glm::vec2 at) {
        engine::Input::FeedPointer({engine::PointerEventType::Up, at});
        Step();
    }
    // Drags the slider's knob to `fraction` of its track.
    void Drag(const std::string& slider, float fraction) {
        // The pointer goes down in the middle of the slider, moves, and comes up where it stopped.
        // With a track starting at x = 100 and 200 wide, a fraction of 0.5 gives x = 200, and 0
        // gives the left end. A missing slider ends only this helper, not the test that called it.
        GameObject* o = GameObject::Find(slider);
        ASSERT_NE(o, nullptr);
        const engine::ui::Rect r = engine::ui::ScreenRectOf(o);
        Press(r.center());
        const glm::vec2 to{r.x + r.width * fraction, r.center().y};
        engine::Input::FeedPointer({engine::PointerEventType::Move, to});
        Step();
        Release(to);
    }
    // Starting from -1 keeps a failed lookup from looking like a real volume, as the tests expect
    // values from 0 to 1.
    float Mixer(const char* parameter) const {
        float value = -1;
        EXPECT_TRUE(sound->SoundMixer->GetFloat(parameter, value));
        return value;
    }
    // Reads the save file rather than the settings in memory, so it shows what was really stored.
    float Saved(const char* field) const { return SaveFile()[field].get<float>(); }

    testing_support::RecordingAlerts* alerts = nullptr;
    testing_support::RecordingUrlOpener* urls = nullptr;
    testing_support::RecordingShareSheet* shares = nullptr;
    testing_support::RecordingReviewPrompt* reviews = nullptr;
    Lumo_SFXController* sound = nullptr;
};

TEST_F(MainMenuScreenTest, EveryButtonReachesItsOperation) {
    // Makes a check that runs after the tap. It compares the whole list, so a second opening or
    // another address fails too. It captures this rather than urls, since NewRun() replaces that
    // pointer after the table is built.
    const auto opened = [this](const std::string& url) {
        return [this, url] { return urls->opened == std::vector<std::string>{url}; };
    };
    const auto said = [this](const std::string& text) {
        return [this, text] { return log().Contains(text); };
    };
    const LumoSettings& s = LumoSettings::Instance();
    // One button, the check that its operation ran, and an optional step between loading the scene
    // and tapping.
    struct Case {
        const char* button;
        std::function<bool()> done;
        std::function<void()> before = {};
    };
    const Case cases[] = {
        {"PlayButton", [] { return ScreensShown() == "G"; }},
        {"PlayersButton", [] { return ScreensShown() == "P"; }},
        {"ShareButton", [this] { return shares->shared.size() == 1; }},
        {"RateButton", [this] { return reviews->requests == 1; }},
        {"MoreGamesButton", opened(s.MoreGames_Google)},
        {"FacebookButton", opened(s.SocialMedia_Facebook)},
        {"YoutubeButton", opened(kYoutube)},
        {"InstagramButton", opened(s.SocialMedia_Instagram)},
        {"RemoveAdsButton", said("is not present in the scene or it is disabled: RemoveAds()")},
        {"RestoreButton",
         said("is not present in the scene or it is disabled: RestorePurchases()")},
        {"PrivacyButton",
         [] {
             // The dialogue does not exist until the region check has ended, so the pointer is
             // tested before its state is read.
             auto* privacy = Adloom::Instance->GetComponent<AL_PrivacyConsent>();
             return privacy->ConsentDialogue && privacy->ConsentDialogue->activeSelf();
         },
         // The consent dialog is made once the region check has answered (here: offline).
         [this] {
             Adloom::Instance->Initialize();
             Step(3);
         }},
        {"ResetButton",
         [this] { return alerts->titles() == std::vector<std::string>{"Reset Progress"}; }},
        {"SettingsButton", [] { return GameObject::Find("SettingsScreen") != nullptr; }},
        {"ExitButton", [] { return GameObject::Find("ExitScreen") != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each button gets a fresh run, because a tap may leave another screen or a dialog over
        // the menu.
        NewRun();
        Load();
        // Most rows leave this empty, and calling an empty std::function throws.
        if (c.before) c.before();
        Tap(c.button);
        StepSeconds(kFade);
        EXPECT_TRUE(c.done());
    }
}

// Stay must close the screen without asking to quit, and the screen must open again afterwards.
// Quitting is only a request to the engine, so the test can go on and read it.
TEST_F(MainMenuScreenTest, TheExitScreenLetsThePlayerStayOrQuit) {
    Load();
    Tap("ExitButton");
    ASSERT_NE(GameObject::Find("ExitScreen"), nullptr);
    Tap("StayButton");
    EXPECT_EQ(GameObject::Find("ExitScreen"), nullptr);
    EXPECT_FALSE(engine().QuitRequested());
    Tap("ExitButton");
    Tap("QuitButton");
    EXPECT_TRUE(engine().QuitRequested());
}

// A slider moves the mixer while it is dragged; Save keeps it, Discard puts the stored volume
// back.
TEST_F(MainMenuScreenTest, TheSettingsSlidersSaveOrDiscardThroughTheirButtons) {
    Load();
    Tap("SettingsButton");
    // Music goes from its stored 1 to 0. The mixer follows at once while the file still says 1,
    // and Save then brings the file to 0.
    Drag("MusicSlider", 0);
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0);
    EXPECT_FLOAT_EQ(Saved("MusicVolume"), 1) << "nothing stored before Save";
    Tap("SaveButton");
    EXPECT_EQ(GameObject::Find("SettingsScreen"), nullptr);
    EXPECT_FLOAT_EQ(Saved("MusicVolume"), 0);
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0);

    Tap("SettingsButton");
    Drag("SFXSlider", 0.5f);
    EXPECT_NEAR(Mixer("SFXVolume"), 0.5f, 0.02f);
    Tap("DiscardButton");
    EXPECT_EQ(GameObject::Find("SettingsScreen"), nullptr);
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), 1);
    EXPECT_FLOAT_EQ(Saved("SFXVolume"), 1);
    // Discard goes back to the last save, not to the defaults: music stays at the 0 saved on the
    // first visit while the effects volume returns to 1.
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0);
}

// Portrait is what the game ships; a landscape window and a larger phone must keep every
// button of the menu on screen, apart from the others and above the banner's strip, and the
// row of links centred with no gap where a hidden one would be.
TEST_F(MainMenuScreenTest, TheButtonsStayOnScreenApartAndClearOfTheBanner) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{540, 960}, Size{1080, 1920}, Size{1280, 720}, Size{960, 540}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        NewRun();
        // The size and the link are set after NewRun(), whose Prepare() puts the Youtube address
        // back, and before Load(), so the menu is built with both.
        engine::Screen::SetResolution(size.width, size.height);
        LumoSettings::Instance().SocialMedia_Youtube = "Not Fetched";
        Load();
        std::vector<std::pair<std::string, engine::ui::Rect>> buttons;
        for (auto* button : engine::FindObjectsOfType<engine::ui::Button>())
            buttons.emplace_back(button->name(), engine::ui::ScreenRectOf(button->gameObject()));
        // The first test taps fourteen menu buttons. With the Youtube one hidden, thirteen must
        // remain, which also keeps the loops below from passing on an empty list.
        ASSERT_GE(buttons.size(), 13u);
        // Button rectangles are in screen pixels, so the strip's height is scaled to match: at a
        // factor of 2, 50 canvas units become 100 pixels.
        const float banner =
            kBannerHeight * engine::ui::ScaleFactorOf(GameObject::Find("MainMenu"));
        for (size_t i = 0; i < buttons.size(); ++i) {
            const auto& [name, r] = buttons[i];
            EXPECT_GE(r.xMin(), 0) << name;
            EXPECT_LE(r.xMax(), size.width) << name;
            EXPECT_GE(r.yMin(), banner) << name << " lies under the banner";
            EXPECT_LE(r.yMax(), size.height) << name;
            // Starting at i + 1 compares each pair once and keeps a button from being compared
            // with itself.
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const auto& [other, q] = buttons[j];
                // Two rectangles are apart if they are separated along either axis. Shared edges
                // are allowed: spans of 0 to 100 and 100 to 200 count as apart.
                const bool apart = r.xMax() <= q.xMin() || q.xMax() <= r.xMin() ||
                                   r.yMax() <= q.yMin() || q.yMax() <= r.yMin();
                EXPECT_TRUE(apart) << name << " overlaps " << other;
            }
        }
        EXPECT_EQ(GameObject::Find("YoutubeButton"), nullptr);
        float sum = 0;
        int links = 0;
        for (const char* name : {"ShareButton", "RateButton", "MoreGamesButton", "FacebookButton",
                                 "InstagramButton"}) {
            sum += Middle(name).x;
            ++links;
        }
        // The mean of the five centres must be the middle of the screen, 270 at a width of 540,
        // give or take a pixel.
        EXPECT_NEAR(sum / links, size.width / 2.f, 1.f) << "the links are centred";
        // Facebook and Instagram stand on either side of the hidden link. With links 80 pixels
        // apart, a gap left for it would make their distance 160 against 80 for Share and Rate.
        EXPECT_NEAR(Middle("RateButton").x - Middle("ShareButton").x,
                    Middle("InstagramButton").x - Middle("FacebookButton").x, 1.f)
            << "evenly spaced across the hidden one";
    }
}

}  // namespace
