/*
 * Builds the gameplay screen in code rather than from a scene asset. The constructor only
 * registers the builder. Each load of the scene runs it, copies `author` into a new controller and
 * hangs the widgets on it. Changes to `author` therefore take effect at the next load, and a
 * controller pointer kept from an earlier load has to be fetched again. Results are read back from
 * three places: the widgets, the save file on disk, and the log lines in which the ads name their
 * placements.
 */
#pragma once
// A gameplay screen with the kit's gameplay controller and plain widgets, loaded as the scene
// "GamePlay" the controller reloads on its way out, with mediation started against a local
// server and the scriptable ad SDK. Tests set `author` before Open() as a scene author would.
#include <cmath>
#include <string>
#include <vector>

#include "kit/gameplay/lumo_gameplay.h"
#include "kit/save/save_system.h"
#include "kit/settings/lumo_settings.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "mediation/mediation_fixture.h"
#include "platform/data/json_mapper.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace testing_support {

// Counts the effects it is asked to play; plays nothing.
class RecordingSfx : public Quillmark::Lumora::Generic::Lumo_SFXController {
  public:
    // Kept in call order with repeats, so a test can check the sequence as well as the totals.
    std::vector<Quillmark::Shared::SoundType> played;
    void PlaySingleSFX(Quillmark::Shared::SoundType type) override { played.push_back(type); }
    int Count(Quillmark::Shared::SoundType type) const {
        int n = 0;
        // The comparison adds 0 or 1: with A, B, A recorded, counting A gives 2 and an effect that
        // was not played gives 0.
        for (auto t : played) n += t == type;
        return n;
    }
};

// The defaults describe a screen with every system on except random spawn. With them a win on
// level 4 pays 10 * 4 = 40.
struct FlowAuthoring {
    bool counter = true;
    bool subLevels = true;
    int32_t total = 3;
    bool reward = true;
    Quillmark::Lumora::GamePlay::RewardData gameReward{10,
                                                       Quillmark::Shared::RewardMultipliers::Level};
    // Seconds. The tests step 1.4 to see the dialog still hidden and 0.2 more to see it open, so
    // 1.5 has to stay between 1.4 and 1.6.
    float winDelay = 1.5f, looseDelay = 1.5f;
    bool revive = true;
    int32_t reviveCountdown = 5;
    int32_t adCounter = 3;
    int players = 1;
    bool randomSpawn = false;
    // One object is made for each position, in this order; left empty, the controller is given no
    // spawn points.
    std::vector<glm::vec3> spawnPoints;
};

class GamePlayFlowTest : public MediationTest {
  protected:
    using Lumo_GamePlay = Quillmark::Lumora::GamePlay::Lumo_GamePlay;
    using PlacementNames = Quillmark::Shared::PlacementNames;
    using PlacementTypes = Quillmark::Shared::PlacementTypes;

    GamePlayFlowTest() {
        auto& settings = Quillmark::Lumora::Settings::LumoSettings::Instance();
        settings.EnableAdvertisements = true;
        settings.EnableCrossPromo = false;
        // Network placements, so every ad asked for shows as a line naming its placement.
        Place({PlacementNames::PauseScreen, PlacementNames::GamePlayInterstitial,
               PlacementNames::GamePlayVideo});
        // The lambda keeps `this`, so the scene may be loaded only while the fixture lives.
        // Nothing is built yet, which leaves the test time to fill in `author`.
        engine::Engine::RegisterScene("GamePlay", [this] { BuildScreen(); });
    }

    // Replaces the whole list instead of adding to it. A placement left out of `names` is then one
    // the settings lack, and AdsAskedFor() reports it as missing.
    void Place(const std::vector<PlacementNames>& names) {
        auto list = std::make_shared<Quillmark::Lumora::Settings::PlacementList>();
        for (PlacementNames n : names) list->push_back({true, n, PlacementTypes::Network});
        Quillmark::Lumora::Settings::LumoSettings::OverridePlacements(list);
    }

    // Mediation running and, unless told otherwise, a rewarded video ready.
    void StartAds(bool videoReady = true) {
        // The order matters: the controller is started before the SDK is told what is ready, and
        // Forget() comes last so that lines logged during the start are not taken for ads the test
        // asked for.
        adloom = StartedController();
        sdk->InterstitialReady();
        sdk->rewardedVideoAvailable = videoReady;
        Forget();
    }

    // Loads the scene and gives back its controller.
    Lumo_GamePlay* Open() {
        engine().LoadSceneNow("GamePlay");
        return Controller();
    }
    // Looks the controller up at each call, because ReloadGame() loads the scene again and leaves
    // the test with a new one.
    static Lumo_GamePlay* Controller() { return engine::FindObjectOfType<Lumo_GamePlay>(); }

    // A null reference counts as not shown. The whole chain of parents must be active, so a title
    // inside a closed dialog is not shown even if its own flag is on.
    static bool Shown(const engine::Ref<engine::GameObject>& o) {
        return o && o->activeInHierarchy();
    }
    // Reads the button's own flag, unlike Shown(): it can be true while the dialog around the
    // button is still closed.
    static bool ReviveShown(const Lumo_GamePlay& f) {
        return f.ReviveButton && f.ReviveButton->gameObject()->activeSelf();
    }
    // The save file as written, not the record in memory.
    int32_t Saved(const char* field) const { return SaveFile()[field]; }
    // Changes the record in memory and then writes it, so that Saved() and the controller start
    // from the same values. The tests call it before Open().
    void SetSave(int32_t level, int32_t subLevel, int32_t coins = 0) {
        Save().Level = level;
        Save().SubLevel = subLevel;
        Save().Coins = coins;
        Quillmark::Lumora::Generic::Lumo_SaveSystem::SaveProgress();
    }
    // The placements the ads were asked for since the last Forget, in order: the name of each
    // one shown, "missing " and the name for each one the settings lack.
    std::vector<std::string> AdsAskedFor() const {
        // Both texts must match the log wording exactly. If the wording changes, the result is an
        // empty list and not an error.
        static const std::string kShown = "Show Advertisement Called ----------> Placement Name : ";
        static const std::string kMissing = "Placement not defined for ";
        std::vector<std::string> out;
        for (const std::string& line : Lines()) {
            if (auto at = line.find(kShown); at != std::string::npos)
                out.push_back(line.substr(at + kShown.size()));
            // The name ends at the next space: "Placement not defined for PauseScreen ..." gives
            // "missing PauseScreen". Without a space, find() returns npos, the length becomes
            // huge, and substr() stops at the end of the line.
            if (auto at = line.find(kMissing); at != std::string::npos)
                out.push_back("missing " + line.substr(at + kMissing.size(),
                                                       line.find(' ', at + kMissing.size()) - at -
                                                           kMissing.size()));
        }
        return out;
    }

    // A persistent sound controller that records the effects.
    RecordingSfx& Sfx() {
        // Created at the first call and reused afterwards, so effects from before that call are
        // not recorded and later ones add up until the test ends.
        if (!sfx_) sfx_ = engine::GameObject::Create("SFX")->AddComponent<RecordingSfx>();
        return *sfx_;
    }

    FlowAuthoring author;
    // Null until StartAds() has run.
    Quillmark::Adloom::Adloom* adloom = nullptr;
    // The player objects of the latest load, in index order. The scene owns them, so pointers
    // copied from here do not outlast a reload.
    std::vector<engine::GameObject*> players;

  private:
    RecordingSfx* sfx_ = nullptr;

    template <class T>
    static T* Widget(engine::GameObject* parent, const std::string& name) {
        return engine::GameObject::Create(name, parent->transform())->AddComponent<T>();
    }
    static engine::GameObject* Object(engine::GameObject* parent, const std::string& name) {
        return engine::GameObject::Create(name, parent->transform());
    }

    // Runs at each load, including the reloads the controller asks for itself.
    void BuildScreen() {
        using namespace engine;
        GameObject* screen = GameObject::Create("GamePlay");
        // Without this, a reload would leave the previous screen's players at the front and
        // players[0] would point to an object of the old scene.
        players.clear();
        Lumo_GamePlay* f = screen->AddComponent<Lumo_GamePlay>();
        for (int i = 0; i < author.players; ++i) {
            players.push_back(Object(screen, "Player" + std::to_string(i)));
            f->Players.push_back({players.back()});
        }
        f->DeactivateOnStart = true;
        f->RandomSpawn = author.randomSpawn;
        for (size_t i = 0; i < author.spawnPoints.size(); ++i) {
            GameObject* p = Object(screen, "Spawn" + std::to_string(i));
            p->transform()->SetPosition(author.spawnPoints[i]);
            f->SpawnPoints.emplace_back(p->transform());
        }
        f->EnableStartCounter = author.counter;
        f->EnableSublevelSystem = author.subLevels;
        f->TotalSubLevels = author.total;
        f->EnableRewardSystem = author.reward;
        f->GameReward = author.gameReward;
        f->GameWinDelay = author.winDelay;
        f->GameLooseDelay = author.looseDelay;
        f->EnableReviveSystem = author.revive;
        f->ReviveCountdown = author.reviveCountdown;
        f->AdCounter = author.adCounter;

        // Each panel is set before its children, which are created under the object read back from
        // that reference.
        f->SubLevelPanel.Reset(Object(screen, "SubLevelPanel"));
        f->SubCurrentLevel.Reset(Widget<ui::Text>(f->SubLevelPanel.Get(), "SubCurrentLevel"));
        f->SubNextLevel.Reset(Widget<ui::Text>(f->SubLevelPanel.Get(), "SubNextLevel"));
        f->SubLevelProgress.Reset(Widget<ui::Image>(f->SubLevelPanel.Get(), "SubLevelProgress"));
        f->ScorePanel.Reset(Object(screen, "ScorePanel"));
        f->ScoreText.Reset(Widget<ui::Text>(f->ScorePanel.Get(), "ScoreText"));
        f->StartCounterObject.Reset(Object(screen, "StartCounterObject"));
        f->StartCounterText.Reset(
            Widget<ui::Text>(f->StartCounterObject.Get(), "StartCounterText"));
        f->PauseDialogue.Reset(Object(screen, "PauseDialogue"));
        f->RewardPanel.Reset(Object(screen, "RewardPanel"));
        f->RewardText.Reset(Widget<ui::Text>(f->RewardPanel.Get(), "RewardText"));
        f->GameWinDialogue.Reset(Object(screen, "GameWinDialogue"));
        // Both titles sit inside the win dialog, so Shown() is false for either until the dialog
        // opens.
        f->GameWinTitleObject.Reset(Object(f->GameWinDialogue.Get(), "GameWinTitle"));
        f->SubLevelWinTitleObject.Reset(Object(f->GameWinDialogue.Get(), "SubLevelWinTitle"));
        f->GameWinMenuButton.Reset(Object(f->GameWinDialogue.Get(), "MenuButton"));
        f->GameWinNextButton.Reset(Object(f->GameWinDialogue.Get(), "NextButton"));
        f->GameLooseDialogue.Reset(Object(screen, "GameLooseDialogue"));
        f->ReviveButton.Reset(Widget<ui::Button>(f->GameLooseDialogue.Get(), "ReviveButton"));
        // A child of the button, so hiding the button hides the fill with it.
        f->ReviveFill.Reset(Widget<ui::Image>(f->ReviveButton->gameObject(), "ReviveFill"));
    }
};

}  // namespace testing_support
