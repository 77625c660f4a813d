/*
 * Tests the main menu: what its buttons do, which are shown, what is shared and how the progress
 * is reset. Recording fakes stand in for alerts, links, sharing and reviews, so a press is judged
 * by what it asked of them, by the active screens and by the log. The constructor registers the
 * scene and prepares the settings; a test then changes settings, calls Load, presses through Menu
 * and reads the recorders. A loop starts each case with NewRun, which resets and prepares again,
 * so a case's settings belong between NewRun and Load. Two tests share the table from Operations.
 */
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "kit/menu/lumo_main_menu.h"
#include "kit/save/save_system.h"
#include "kit/scenes/lumo_interface_controller.h"
#include "kit/settings/server_settings.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/data/json_mapper.h"
#include "support/kit_fixture.h"
#include "support/recording_services.h"

using engine::GameObject;
using Quillmark::Lumora::Generic::Lumo_InterfaceController;
using Quillmark::Lumora::Generic::Lumo_MainMenu;
using Quillmark::Lumora::Generic::Lumo_SaveSystem;
using Quillmark::Lumora::Generic::Lumo_SFXController;
using Quillmark::Lumora::Generic::SaveData;
using Quillmark::Lumora::Settings::LumoSettings;
using Quillmark::Lumora::Settings::ServerSettings;
using Quillmark::Shared::Platforms;
using Quillmark::Shared::SharedUtils;
using Quillmark::Shared::SoundType;
using Quillmark::Shared::Stage;
using testing_support::ReadText;

namespace {

constexpr const char* kYoutube = "https://www.youtube.com/@quillmarkgames";
// Start of the line logged when a purchase button finds no purchase controller; the method name
// follows it. The scene built here has none, so this line is the sign that the press got through.
constexpr const char* kNoInApp =
    "Lumora: Lumo_InAppController is not present in the scene or it is disabled: ";
constexpr const char* kInvitation = "Ricochet Duel\n Get this game now , It is awesome !";

// Counts the click sounds and carries a mixer, so that volume changes can be read back.
class RecordingSFX : public Lumo_SFXController {
  public:
    int clicks = 0;
    void PlaySingleSFX(SoundType type) override {
        if (type == SoundType::ButtonPressed) ++clicks;
    }
};

// The order of MainMenu_UI, as the scene below names the buttons.
const char* const kButtons[] = {"ExitScreen", "RateUs",           "MoreGames", "Reset",
                                "RemoveAds",  "RestorePurchases", "GameStore", "Facebook",
                                "Youtube",    "Instagram"};

// One row per button. A test runs before, if it is set, then the press, and asks done a frame
// later.
struct Operation {
    const char* name;
    void (Lumo_MainMenu::*press)();
    bool click;      // plays the button sound
    bool countable;  // its effect can be counted (a quit can only happen once)
    std::function<bool()> done;
    // Brings about the state the press is to change, such as an open screen for a close button.
    // Empty in other rows, so test it before calling.
    std::function<void()> before = {};
};

// The scene "Menu": a sound controller, the interface controller with its three screens, and the
// menu on the main-menu screen with a settings screen, an exit screen and every optional button
// as plain objects. Screens change at once, and the platform services are recording fakes.
class MainMenuTest : public testing_support::KitTest {
  protected:
    // The lambda runs at each load, so it sees what a test changed in the fixture's members by
    // then.
    MainMenuTest() {
        engine::Engine::RegisterScene("Menu", [this] { BuildScene(); });
        Prepare();
    }

    // What every run starts with; a case changes the settings after it.
    void Prepare() {
        // The missing purchase controller is recognised by its log line, so the log must be on.
        SharedUtils::EnableLogs = true;
        // Taken again on every run: the counts must start from nothing, and pointers from the run
        // before must not be read.
        std::tie(alerts, urls, shares, reviews) = testing_support::ProvideMenuServices(engine());
        LumoSettings::Instance().FadeTransition = false;
        LumoSettings::Instance().SocialMedia_Youtube = kYoutube;
        // The ad facade starts the privacy check on its first use; nothing listens there, so
        // it ends at once, offline.
        ServerSettings::UseServer("http://127.0.0.1:1");
    }
    // Prepare points the server settings at a local address, which must not carry over to the next
    // test.
    ~MainMenuTest() override { ServerSettings::ResetInstance(); }
    void NewRun() {
        ResetRun();
        Prepare();
    }
    void Load() {
        engine().LoadSceneNow("Menu");
        Step();
    }

    void BuildScene() {
        ++builds;
        // The sound controller outlives a reload; the copy a reloaded scene brings goes at once.
        GameObject* sound = GameObject::Create("SFX");
        auto* recording = sound->AddComponent<RecordingSFX>();
        recording->SoundMixer = engine::AudioMixer::Create();
        // Keeps sfx on the controller in use. At the first build it is null and takes the new one.
        // On a reload within a run the old controller is still the instance, so the copy is passed
        // over. After NewRun the instance is no longer the old one, and the new one is taken.
        if (!sfx || Lumo_SFXController::Instance.Get() != sfx) sfx = recording;

        auto* ui = GameObject::Create("UI")->AddComponent<Lumo_InterfaceController>();
        GameObject* screen = GameObject::Create("MainMenu");
        auto* menu = screen->AddComponent<Lumo_MainMenu>();
        // The author left the settings screen open; the menu closes it.
        menu->SettingsScreen.Reset(GameObject::Create("Settings", screen->transform()));
        GameObject* exit = GameObject::Create("Exit", screen->transform());
        exit->SetActive(false);
        menu->ExitScreen.Reset(exit);
        // The loop below pairs these with kButtons by index, so both lists must keep the same
        // order and length.
        engine::Ref<GameObject>* slots[] = {
            &menu->MainMenuUI.ExitScreen, &menu->MainMenuUI.RateUs,
            &menu->MainMenuUI.MoreGames,  &menu->MainMenuUI.Reset,
            &menu->MainMenuUI.RemoveAds,  &menu->MainMenuUI.RestorePurchases,
            &menu->MainMenuUI.GameStore,  &menu->MainMenuUI.Facebook,
            &menu->MainMenuUI.Youtube,    &menu->MainMenuUI.Instagram};
        for (size_t i = 0; i < std::size(kButtons); ++i) {
            GameObject* button = GameObject::Create(kButtons[i], screen->transform());
            button->SetActive(!buttonsStartHidden);
            slots[i]->Reset(button);
        }
        ui->MainMenu.Reset(screen);
        ui->PlayerSelection.Reset(GameObject::Create("PlayerSelection"));
        ui->GamePlay.Reset(GameObject::Create("GamePlay"));
    }

    // The argument true finds the menu on a hidden screen too, as needed after PlayGame. Looked up
    // on each call, since a reload builds a new one.
    static Lumo_MainMenu& Menu() { return *engine::FindObjectOfType<Lumo_MainMenu>(true); }
    static Lumo_InterfaceController& UI() { return *Lumo_InterfaceController::Instance; }
    // Find passes over inactive objects, so a name it finds is a button on show, and a hidden menu
    // screen gives an empty string. Names come out in the order of kButtons with one space
    // between, which the expected strings must match.
    static std::string ShownButtons() {
        std::string out;
        for (const char* name : kButtons)
            if (GameObject::Find(name)) out += (out.empty() ? "" : " ") + std::string(name);
        return out;
    }
    // Everything a press can ask of the platform, the sound included.
    int Requests() const {
        // Meant to be compared before and after a press. Screen changes are not counted; PlayGame
        // shows here only by its click, and ExitGame, which has none, not at all.
        return sfx->clicks +
               static_cast<int>(urls->opened.size() + shares->shared.size() +
                                alerts->shown.size()) +
               reviews->requests + log().Count(kNoInApp);
    }
    float Mixer(const char* parameter) const {
        float value = -1;
        EXPECT_TRUE(sfx->SoundMixer->GetFloat(parameter, value));
        return value;
    }

    // Every button of the menu but privacy (see the ads tests), with how to see it worked.
    std::vector<Operation> Operations();

    testing_support::RecordingAlerts* alerts = nullptr;
    testing_support::RecordingUrlOpener* urls = nullptr;
    testing_support::RecordingShareSheet* shares = nullptr;
    testing_support::RecordingReviewPrompt* reviews = nullptr;
    RecordingSFX* sfx = nullptr;
    bool buttonsStartHidden = false;
    int builds = 0;
};

// ---- the buttons ------------------------------------------------------------------------------

std::vector<Operation> MainMenuTest::Operations() {
    const auto settings = [] { return GameObject::Find("Settings") != nullptr; };
    const auto exit = [] { return GameObject::Find("Exit") != nullptr; };
    // Makes a check that this url alone was opened and no review asked for. It keeps its own copy
    // of the url, since the settings are reset by NewRun before the check runs.
    const auto opened = [this](std::string url) {
        return [this, url] {
            return urls->opened == std::vector<std::string>{url} && reviews->requests == 0;
        };
    };
    const LumoSettings& s = LumoSettings::Instance();
    // The close rows open their screen first, or they would count as done before the press. The
    // more-games row expects the Google link, so the table fits only a run on that platform.
    return {
        {"PlayGame", &Lumo_MainMenu::PlayGame, true, true, [] { return ScreensShown() == "G"; }},
        {"PlayerSelection", &Lumo_MainMenu::PlayerSelection, true, true,
         [] { return ScreensShown() == "P"; }},
        {"ShareGame", &Lumo_MainMenu::ShareGame, false, true,
         [this] { return shares->shared.size() == 1; }},
        {"OpenSettingsScreen", &Lumo_MainMenu::OpenSettingsScreen, true, true,
         [=] { return settings(); }},
        {"CloseSettingsScreen", &Lumo_MainMenu::CloseSettingsScreen, true, true,
         [=] { return !settings(); }, [] { Menu().SettingsScreen->SetActive(true); }},
        {"OpenExitScreen", &Lumo_MainMenu::OpenExitScreen, true, true, [=] { return exit(); }},
        {"CloseExitScreen", &Lumo_MainMenu::CloseExitScreen, true, true, [=] { return !exit(); },
         [] { Menu().ExitScreen->SetActive(true); }},
        {"ExitGame", &Lumo_MainMenu::ExitGame, false, false,
         [this] { return engine().QuitRequested(); }},
        {"OpenMoreGames", &Lumo_MainMenu::OpenMoreGames, true, true, opened(s.MoreGames_Google)},
        {"RateGame", &Lumo_MainMenu::RateGame, false, true,
         [this] { return reviews->requests == 1 && urls->opened.empty(); }},
        {"Facebook", &Lumo_MainMenu::Facebook, false, true, opened(s.SocialMedia_Facebook)},
        {"Youtube", &Lumo_MainMenu::Youtube, false, true, opened(kYoutube)},
        {"Instagram", &Lumo_MainMenu::Instagram, false, true, opened(s.SocialMedia_Instagram)},
        {"RemoveAds", &Lumo_MainMenu::RemoveAds, true, true,
         [this] { return log().Count(std::string(kNoInApp) + "RemoveAds()") == 1; }},
        {"RestorePurchases", &Lumo_MainMenu::RestorePurchases, true, true,
         [this] { return log().Count(std::string(kNoInApp) + "RestorePurchases()") == 1; }},
        {"ResetGame", &Lumo_MainMenu::ResetGame, false, true,
         [this] { return alerts->titles() == std::vector<std::string>{"Reset Progress"}; }},
    };
}

TEST_F(MainMenuTest, EachButtonDoesItsJob) {
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        NewRun();
        Load();
        if (op.before) op.before();
        (Menu().*op.press)();
        Step();
        EXPECT_TRUE(op.done());
        EXPECT_EQ(sfx->clicks, op.click ? 1 : 0) << "button sound";
    }
}

// Two presses in one frame (two fingers, a listener wired twice) do the job once; the next
// frame the button works again.
TEST_F(MainMenuTest, ASecondPressInTheSameFrameIsIgnored) {
    for (const Operation& op : Operations()) {
        if (!op.countable) continue;
        SCOPED_TRACE(op.name);
        NewRun();
        Load();
        if (op.before) op.before();
        // Taken after the load, so that requests from the start of the scene are left out.
        const int before = Requests();
        (Menu().*op.press)();
        (Menu().*op.press)();
        // Should equal what one press asks for: OpenMoreGames makes a click and opens a link, so 2
        // here, and 4 after the press in the next frame. Were the second press not ignored, this
        // would already be 4 and the last check would fail, as 6 is not 8.
        const int once = Requests() - before;
        // Without this a button that does nothing would pass, as 0 is twice 0.
        EXPECT_GT(once, 0) << "the press should be seen";
        Step();
        // Asked before the third press, which would add a second entry where done expects exactly
        // one.
        EXPECT_TRUE(op.done());
        (Menu().*op.press)();
        EXPECT_EQ(Requests() - before, 2 * once) << "a press in the next frame counts again";
    }
}

// Rating goes by the store platform; UDP has nothing to rate with.
TEST_F(MainMenuTest, RatingAsksTheStoreOrOpensTheAmazonPage) {
    struct Case {
        Platforms platform;
        int prompts;
        std::vector<std::string> opened;
    };
    // The Amazon link is copied here, before NewRun resets the settings.
    const Case cases[] = {{Platforms::Google, 1, {}},
                          {Platforms::Apple, 1, {}},
                          {Platforms::Amazon, 0, {LumoSettings::Instance().RateUs_Amazon}},
                          {Platforms::UDP, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Quillmark::Shared::ToString(c.platform));
        NewRun();
        LumoSettings::Instance().Platform = c.platform;
        Load();
        Menu().RateGame();
        EXPECT_EQ(reviews->requests, c.prompts);
        EXPECT_EQ(urls->opened, c.opened);
    }
}

// Only http and https links leave the game; the rest are refused with a warning.
TEST_F(MainMenuTest, LinksThatAreNotWebLinksStayClosed) {
    // The last link is https but carries a user name before the host, and is refused for that.
    for (const char* link : {"Not Fetched", "javascript:alert(1)", "file:///etc/passwd",
                             "https://user@evil.example/"}) {
        SCOPED_TRACE(link);
        NewRun();
        LumoSettings::Instance().SocialMedia_Facebook = link;
        Load();
        // Called directly, so the refusal is checked in the press and does not depend on the
        // button being hidden.
        Menu().Facebook();
        EXPECT_TRUE(urls->opened.empty());
    }
}

// ---- what the menu shows ------------------------------------------------------------------------

TEST_F(MainMenuTest, ShowsOnlyTheButtonsTheSettingsAndTheStoreAllow) {
    struct Case {
        const char* name;
        bool inApps;
        Platforms platform;
        Stage stage;
        std::string facebook, youtube, instagram;
        bool startHidden;
        const char* shown;
    };
    const std::string fb = "https://www.facebook.com/q", ig = "https://www.instagram.com/q";
    // Measured against the Google test build, production drops Reset, while UDP drops rating, more
    // games and the three purchase buttons even though inApps is true.
    const Case cases[] = {
        {"a Google test build", true, Platforms::Google, Stage::TESTING, fb, "Not Fetched", ig,
         false,
         "ExitScreen RateUs MoreGames Reset RemoveAds RestorePurchases GameStore Facebook "
         "Instagram"},
        {"purchases off", false, Platforms::Google, Stage::TESTING, fb, kYoutube, ig, false,
         "ExitScreen RateUs MoreGames Reset Facebook Youtube Instagram"},
        {"'Not' anywhere in a link, letter case as written", true, Platforms::Google,
         Stage::TESTING, "https://example.com/NotHere", "https://example.com/notes", "Not Fetched",
         false, "ExitScreen RateUs MoreGames Reset RemoveAds RestorePurchases GameStore Youtube"},
        {"the UDP store", true, Platforms::UDP, Stage::TESTING, fb, kYoutube, ig, false,
         "ExitScreen Reset Facebook Youtube Instagram"},
        {"production", true, Platforms::Apple, Stage::PRODUCTION, fb, kYoutube, ig, false,
         "ExitScreen RateUs MoreGames RemoveAds RestorePurchases GameStore Facebook Youtube "
         "Instagram"},
        {"hidden by the author: only the purchase buttons are shown", true, Platforms::Google,
         Stage::TESTING, fb, kYoutube, ig, true, "RemoveAds RestorePurchases GameStore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRun();
        auto& s = LumoSettings::Instance();
        s.EnableInApps = c.inApps;
        s.Platform = c.platform;
        s.ProjectStage = c.stage;
        s.SocialMedia_Facebook = c.facebook;
        s.SocialMedia_Youtube = c.youtube;
        s.SocialMedia_Instagram = c.instagram;
        // BuildScene reads this during Load, and NewRun does not reset it, so each row sets it.
        buttonsStartHidden = c.startHidden;
        Load();
        EXPECT_EQ(ShownButtons(), c.shown);
        EXPECT_EQ(GameObject::Find("Settings"), nullptr) << "the settings screen starts closed";
    }
}

// The menu may come back from a paused game; it also starts the menu music, once.
TEST_F(MainMenuTest, ShowingTheMenuPutsNormalTimeBackAndStartsTheMenuMusic) {
    LumoSettings::Instance().DefaultTimeScale = 0.8f;
    engine::Time::SetTimeScale(0.01f);
    Load();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f);
    EXPECT_TRUE(sfx->Initialized) << "the menu music was started";
    ASSERT_NE(SaveData::Instance.get(), nullptr) << "the menu initialises the game";

    UI().StartGamePlay();
    // Set after StartGamePlay, which puts the scale back itself, so the 0.8 below can only come
    // from the return to the menu.
    engine::Time::SetTimeScale(0.01f);
    UI().StartMainMenu(Quillmark::Shared::Scenes::GamePlay);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f);
}

// ---- sharing ---------------------------------------------------------------------------------

// The rating link goes into the message only when a player could open it.
TEST_F(MainMenuTest, TheShareTextCarriesTheRatingLinkOnlyWhenItIsAWebLink) {
    struct Case {
        Platforms platform;
        std::string link;
        bool carried;
    };
    // The scheme may be in capitals, as the third row shows.
    const Case cases[] = {
        {Platforms::Google, "https://play.google.com/store/apps/details?id=q", true},
        {Platforms::Amazon, "http://www.amazon.com/gp/mas/dl/android?p=q", true},
        {Platforms::Apple, "HTTPS://apps.apple.com/app/id1", true},
        {Platforms::Google, "Not Fetched", false},
        {Platforms::UDP, "https://never.used/", false},  // UDP rates with a placeholder text
        {Platforms::Apple, "javascript:alert(1)", false},
        {Platforms::Google, "https://user@evil.example/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        NewRun();
        auto& s = LumoSettings::Instance();
        s.Platform = c.platform;
        // All stores get the same link, so the UDP row shows that the platform, and not the link,
        // keeps it out.
        s.RateUs_Google = s.RateUs_Apple = s.RateUs_Amazon = c.link;
        Load();
        Menu().ShareGame();
        ASSERT_EQ(shares->shared.size(), 1u);
        EXPECT_EQ(shares->shared[0], kInvitation + (c.carried ? " " + c.link : std::string()));
    }
}

TEST_F(MainMenuTest, OnlyACompletedShareIsThanked) {
    using services::ShareResult;
    for (ShareResult result :
         {ShareResult::Completed, ShareResult::Cancelled, ShareResult::Undetermined}) {
        SCOPED_TRACE(static_cast<int>(result));
        NewRun();
        Load();
        Menu().ShareGame();
        Step();
        EXPECT_TRUE(alerts->shown.empty()) << "nothing before the answer";
        ASSERT_TRUE(shares->Finish(result));
        // An undetermined result counts as not shared, the same as a cancelled one.
        if (result != ShareResult::Completed) {
            EXPECT_TRUE(alerts->shown.empty());
            continue;
        }
        ASSERT_EQ(alerts->shown.size(), 1u);
        EXPECT_EQ(alerts->shown[0].title, "Share Successfull");
        EXPECT_EQ(alerts->shown[0].message, "Thank you for sharing our game.");
        ASSERT_EQ(alerts->shown[0].buttons.size(), 1u);
        EXPECT_EQ(alerts->shown[0].buttons[0].label, "Ok");
    }
}

// ---- the progress reset --------------------------------------------------------------------

// Nothing happens until the player confirms; then the progress starts afresh on disk and in
// memory, the first character is back in play, the mixer follows the fresh volumes and the scene
// is built again.
TEST_F(MainMenuTest, AResetAsksFirstThenStartsAfreshAndReloads) {
    Load();
    // The save text as it stands after a first start; the reset must bring back exactly this.
    const std::string defaults = ReadText(SavePath());
    // This refers to the record before the reset. Later checks go through Instance again, as the
    // reset may put another record there.
    SaveData& played = *SaveData::Instance.get();
    played.Level = 4;
    played.Coins = 70;
    played.MusicVolume = 0.3f;
    Lumo_SaveSystem::SaveProgress();
    sfx->LoadDefaultVolumes();
    GameManager::Instance().CurrentPlayer = 2;
    const std::string progress = ReadText(SavePath());

    Menu().ResetGame();
    ASSERT_EQ(alerts->shown.size(), 1u);
    EXPECT_EQ(alerts->shown[0].title, "Reset Progress");
    EXPECT_TRUE(alerts->Press("Cancel"));
    // Gives a reload that waits for a later frame the time to show up in builds. It also ends the
    // frame of the first press, since a second ResetGame in that frame would be ignored.
    Step(2);
    EXPECT_EQ(ReadText(SavePath()), progress) << "a cancelled reset changes nothing";
    EXPECT_EQ(SaveData::Instance->Coins, 70);
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 2);
    EXPECT_EQ(builds, 1);

    Menu().ResetGame();
    ASSERT_EQ(alerts->shown.size(), 2u);
    EXPECT_EQ(ReadText(SavePath()), progress) << "asking alone changes nothing";
    EXPECT_TRUE(alerts->Press("Reset"));
    // Checked before a step: file, record, character and mixer are put back within the press, and
    // the rebuild of the scene comes with the next frame.
    EXPECT_EQ(ReadText(SavePath()), defaults);
    EXPECT_EQ(data::ToJsonText(*SaveData::Instance.get()), defaults)
        << "the record in memory is the one on disk";
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 0);
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), SaveData::kDefaultVolume);
    Step();
    EXPECT_EQ(builds, 2) << "the scene was built again";
    EXPECT_EQ(ScreensShown(), "M");
}

}  // namespace
