/*
 * Drives the sound controller frame by frame and checks what its two audio sources and the mixer
 * then hold: which clip plays, from what position and how loud. Tests build a controller with Make
 * or MakeStarted, step the engine at 60 frames a second, and read playhead times or a recording of
 * the music source. The player's stored volumes sit on the mixer, apart from the volume of each
 * source. A second controller destroys itself while one is alive, so a test that builds one per
 * case destroys it before the next.
 */
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "game/scenes.h"
#include "game/sound_controller_object.h"
#include "gameplay/player_controller.h"
#include "gameplay/sound.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "support/kit_fixture.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_SFXController;
using Quillmark::Lumora::Generic::SaveData;
using Quillmark::Shared::SoundType;

namespace {

class SfxControllerTest : public testing_support::KitTest {
  protected:
    // The two volumes differ from each other and from 1, where a fade-out begins, so a check can
    // tell which of them was applied.
    static constexpr float kMenusVolume = 0.8f;
    static constexpr float kGamePlayVolume = 0.4f;

    // A controller wired as a scene author wires it, with the packaged sounds.
    Lumo_SFXController* Make(const std::string& name = "SFX") {
        // The scope lives until the method returns, so both volumes are set before it closes.
        Engine::BuildScope scope;
        auto* c = BuildSoundController(name);
        c->MenusMusicVolume = kMenusVolume;
        c->GamePlayVolume = kGamePlayVolume;
        return c;
    }
    // Made and started: the game is initialised and the stored volumes are on the mixer.
    Lumo_SFXController* MakeStarted() {
        auto* c = Make();
        // The controller loads the stored volumes in its first frame, not when it is built; until
        // then the mixer still reads 1.
        Step();
        return c;
    }
    static std::shared_ptr<AudioClip> Sound(const std::string& name) {
        auto clip = AudioClip::Load("Sounds/" + name);
        EXPECT_NE(clip, nullptr) << name;
        return clip;
    }
    static float Param(const Lumo_SFXController* c, const char* name) {
        // Starts at a value no volume check expects, so a parameter that is not found cannot pass
        // as a real reading.
        float v = -1;
        EXPECT_TRUE(c->SoundMixer->GetFloat(name, v)) << name;
        return v;
    }

    // One frame of the music source, as a fade leaves it.
    struct Frame {
        std::shared_ptr<AudioClip> clip;
        float volume;
    };
    std::vector<Frame> Record(Lumo_SFXController* c, int frames) {
        std::vector<Frame> out;
        for (int f = 0; f < frames; ++f) {
            // Sampling follows the step, so entry f holds the state after f + 1 frames. The state
            // before the first step is not recorded; a caller that needs it reads the source
            // itself.
            Step();
            out.push_back({c->BGAudioSource->playingClip(), c->BGAudioSource->volume});
        }
        return out;
    }
    // Frames stepped until the recorded source first holds `clip` (1-based), or 0.
    static int FirstWith(const std::vector<Frame>& frames, const std::shared_ptr<AudioClip>& clip) {
        // With a result r, frames[r - 1] is the first entry with the clip and frames[r - 2] the
        // last one before it. Counting from 1 leaves 0 free to mean that the clip never came.
        for (size_t f = 0; f < frames.size(); ++f)
            if (frames[f].clip == clip) return static_cast<int>(f) + 1;
        return 0;
    }
};

TEST_F(SfxControllerTest, MenuMusicStartsOnceUntilGameplayOrAStop) {
    auto* c = MakeStarted();
    AudioSource* bg = c->BGAudioSource.Get();
    c->PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_TRUE(c->Initialized);
    EXPECT_EQ(bg->playingClip(), c->MenusMusic);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_EQ(bg->volume, kMenusVolume);

    Step(30);
    // A volume the controller would not choose itself: if the second request started the music
    // again, it would go back to 0.8.
    bg->volume = 0.1f;
    c->PlayMusicLoop(SoundType::MenusMusic);  // moving to another menu
    // 30 frames at 60 a second put the playhead at 0.5 s; a restart would put it at 0.
    EXPECT_NEAR(bg->time(), 0.5, 1e-4) << "not restarted";
    EXPECT_EQ(bg->volume, 0.1f);

    c->CrossFadeMusicLoop(SoundType::GamePlayMusic);
    // The flag drops as soon as the cross-fade is requested, not when it ends. That is what lets
    // the next request for menu music start it again.
    EXPECT_FALSE(c->Initialized);
    StepSeconds(2.5);
    EXPECT_EQ(bg->playingClip(), c->GamePlayMusic);
    // Unlike the repeated request above, this one finds the flag down, so it swaps the clip,
    // rewinds to 0 and sets the menu volume over whatever the fade left.
    c->PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_EQ(bg->playingClip(), c->MenusMusic);
    EXPECT_EQ(bg->time(), 0.f);
    EXPECT_EQ(bg->volume, kMenusVolume);

    c->StopMusicLoop();
    EXPECT_FALSE(c->Initialized);
    EXPECT_FALSE(bg->isPlaying());
    c->PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_TRUE(bg->isPlaying());
}

TEST_F(SfxControllerTest, GameplayMusicKeepsTheVolumeAndOtherTypesChangeNothing) {
    auto* c = MakeStarted();
    AudioSource* bg = c->BGAudioSource.Get();
    // Matches neither configured volume, so it shows that starting gameplay music leaves the
    // source's volume alone, where menu music sets it.
    bg->volume = 0.3f;
    c->PlayMusicLoop(SoundType::GamePlayMusic);
    EXPECT_EQ(bg->playingClip(), c->GamePlayMusic);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_EQ(bg->volume, 0.3f);
    for (SoundType t : {SoundType::GameSplash, SoundType::BulletHit, SoundType::CountDown,
                        static_cast<SoundType>(42)}) {
        SCOPED_TRACE(static_cast<int>(t));
        // Moves the playhead on by 0.1 s for each type, so that a restart would show up as a
        // changed time.
        Step(6);
        const float at = bg->time();
        c->PlayMusicLoop(t);
        EXPECT_EQ(bg->playingClip(), c->GamePlayMusic);
        EXPECT_EQ(bg->time(), at);
        EXPECT_FALSE(c->Initialized);
    }
}

TEST_F(SfxControllerTest, EffectsPlayFromTheSoundTable) {
    auto* c = MakeStarted();
    AudioSource* fx = c->SFXAudioSource.Get();
    // Pairs each type with a pointer to the controller's own clip member. The clip is looked up on
    // the live controller at the check, so the test follows the wiring and not a file name.
    const std::pair<SoundType, std::shared_ptr<AudioClip> Lumo_SFXController::*> table[] = {
        {SoundType::GameSplash, &Lumo_SFXController::SplashScreen},
        {SoundType::LevelComplete, &Lumo_SFXController::LevelComplete},
        {SoundType::LevelFailed, &Lumo_SFXController::LevelFailed},
        {SoundType::ButtonPressed, &Lumo_SFXController::ButtonPress},
        {SoundType::CountDown, &Lumo_SFXController::CountDown},
        {SoundType::VirtualItemPurchased, &Lumo_SFXController::VirtualItemPurchase},
        {SoundType::CurrencyItemPurchase, &Lumo_SFXController::CurrencyItemPurchase},
        {SoundType::BulletHit, &Lumo_SFXController::BulletHit},
        {SoundType::BulletShoot, &Lumo_SFXController::BulletShoot},
    };
    for (auto& [type, clip] : table) {
        SCOPED_TRACE(static_cast<int>(type));
        c->PlaySingleSFX(type);
        EXPECT_EQ(fx->playingClip(), c->*clip);
        EXPECT_TRUE(fx->isPlaying());
        Step(2);
    }
    EXPECT_FALSE(c->BGAudioSource->isPlaying()) << "effects never touch the music";

    // The music types, and values outside the table, replay whatever the source holds.
    for (SoundType t : {SoundType::MenusMusic, SoundType::GamePlayMusic, static_cast<SoundType>(-1),
                        static_cast<SoundType>(11)}) {
        SCOPED_TRACE(static_cast<int>(t));
        c->PlaySingleSFX(SoundType::ButtonPressed);
        // Moves the playhead off 0, so that the zero checked below can only come from a replay.
        Step(2);
        c->PlaySingleSFX(t);
        EXPECT_EQ(fx->playingClip(), c->ButtonPress);
        EXPECT_EQ(fx->time(), 0.f);
        EXPECT_TRUE(fx->isPlaying());
        EXPECT_FALSE(c->BGAudioSource->isPlaying());
    }

    // An empty clip also ends the sound that was playing: the last loop left ButtonPress running
    // on this source, and it must not be heard in place of the countdown.
    c->CountDown = nullptr;  // unassigned: plays nothing
    c->PlaySingleSFX(SoundType::CountDown);
    EXPECT_FALSE(fx->isPlaying());
}

// Each half moves the volume to GamePlayVolume in passes that wait step × frame time of real
// time: with 0.5 s, step 2, a pass every two frames and about a second a half; with 2 s,
// step 0.5, a pass every frame and about two seconds. A paused game does not slow it.
TEST_F(SfxControllerTest, CrossFadeRunsInRealTimeWhateverTheTimeScale) {
    struct Case {
        float duration;
        float timeScale;
        int passFrames;  // frames between volume changes
        int halfMin, halfMax;
    };
    // A half covers 1 - 0.4 = 0.6 in steps of 0.6 / (60 × duration). At 0.5 s a step is 0.02, so
    // 30 passes of two frames take 60 frames; at 2 s it is 0.005, so 120 passes of one frame take
    // 120. The upper bounds leave a frame or two for the switch of clips.
    const Case cases[] = {
        {0.5f, 1.f, 2, 60, 62},
        {0.5f, 0.01f, 2, 60, 62},
        {2.f, 0.01f, 1, 120, 121},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.duration << " s at time scale " << k.timeScale);
        auto* c = MakeStarted();
        c->SoundFadeDuration = k.duration;
        c->PlayMusicLoop(SoundType::MenusMusic);
        Step(10);
        Time::SetTimeScale(k.timeScale);
        const double gameTime = Time::State().time;

        c->CrossFadeMusicLoop(SoundType::GamePlayMusic);
        const float first = c->BGAudioSource->volume;
        // Long enough for both halves at their slowest, with ten frames to show that the volume
        // rests afterwards: 134 frames for the short fade, 252 for the long one.
        auto frames = Record(c, 2 * k.halfMax + 10);

        // Read before any step, so this pass must run inside the call itself: 0.98 for 0.5 s and
        // 0.995 for 2 s.
        EXPECT_NEAR(first, 1.f - (1.f - kGamePlayVolume) / (60.f * k.duration), 1e-4)
            << "the first pass runs at once, from 1";
        const int change = FirstWith(frames, c->GamePlayMusic);
        EXPECT_GE(change, k.halfMin);
        EXPECT_LE(change, k.halfMax);
        // Out half: down from 1 to GamePlayVolume exactly, one step per pass.
        float previous = first;
        // Stops at frames[change - 2], the last entry that still holds the menu clip.
        for (int f = 0; f + 1 < change; ++f) {
            SCOPED_TRACE(f + 1);
            ASSERT_EQ(frames[f].clip, c->MenusMusic);
            EXPECT_LE(frames[f].volume, previous);
            if (previous != kGamePlayVolume) {  // a pass at the end may find it there already
                // With two frames to a pass the volume may move only on even frames and must hold
                // on odd ones; with one frame to a pass it must move every time.
                EXPECT_EQ(frames[f].volume != previous, (f + 1) % k.passFrames == 0);
            }
            previous = frames[f].volume;
        }
        EXPECT_EQ(frames[change - 2].volume, kGamePlayVolume);
        // In half: the new clip from its start, up from 0 to GamePlayVolume, then it rests.
        EXPECT_LT(frames[change - 1].volume, 0.05f);
        int settled = 0;
        for (size_t f = change - 1; f < frames.size(); ++f) {
            EXPECT_EQ(frames[f].clip, c->GamePlayMusic);
            // The entry before the switch belongs to the old clip at 0.4, while the new one begins
            // near 0. The rise is therefore compared only from the second entry of the new clip.
            if (f + 1 > static_cast<size_t>(change)) {
                EXPECT_GE(frames[f].volume, frames[f - 1].volume);
            }
            if (!settled && frames[f].volume == kGamePlayVolume) settled = static_cast<int>(f) + 1;
        }
        // The in half takes as long as the out half, less the pass already made when the clip
        // changes: about 61 - 2 = 59 frames for the short fade and 120 - 1 = 119 for the long one,
        // give or take 3.
        EXPECT_NEAR(settled - change, (k.halfMin + k.halfMax) / 2 - k.passFrames, 3);
        EXPECT_TRUE(c->BGAudioSource->isPlaying());
        // Confirms that the time scale was in force during the fade. At 0.01, 252 frames advance
        // game time by about 0.042 s, under the bound of 0.126 s, while more than four real
        // seconds pass.
        EXPECT_LT(Time::State().time - gameTime, 0.05 * k.timeScale * frames.size());

        Time::SetTimeScale(1);
        // The controller must be gone before the next case builds its own, or the new one would
        // destroy itself as a copy.
        Destroy(c->gameObject());
        Step();
    }
}

TEST_F(SfxControllerTest, CrossFadesBetweenMenuAndGameplayMusic) {
    auto* c = MakeStarted();
    AudioSource* bg = c->BGAudioSource.Get();
    c->PlayMusicLoop(SoundType::MenusMusic);
    StepSeconds(1);
    c->CrossFadeMusicLoop(SoundType::GamePlayMusic);
    // The switch comes about one second after the request, so 0.9 s falls just before it and 1.1 s
    // just after it.
    StepSeconds(0.9);
    EXPECT_EQ(bg->playingClip(), c->MenusMusic) << "the old music plays through the fade-out";
    StepSeconds(0.2);
    EXPECT_EQ(bg->playingClip(), c->GamePlayMusic);
    EXPECT_LT(bg->time(), 0.2f);
    StepSeconds(1.5);
    EXPECT_EQ(bg->volume, kGamePlayVolume);

    // Back to the menus: also ends at GamePlayVolume, and a later menu does not restart it.
    c->CrossFadeMusicLoop(SoundType::MenusMusic);
    StepSeconds(2.5);
    EXPECT_EQ(bg->playingClip(), c->MenusMusic);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_EQ(bg->volume, kGamePlayVolume);

    // A second cross-fade before the first ends: both run, the later request ends up playing.
    c->CrossFadeMusicLoop(SoundType::GamePlayMusic);
    // A third of a second is well inside the first fade's out half, so the second request arrives
    // while the first is still changing the volume.
    Step(20);
    c->CrossFadeMusicLoop(SoundType::MenusMusic);
    StepSeconds(4);
    EXPECT_EQ(bg->playingClip(), c->MenusMusic);
    EXPECT_EQ(bg->volume, kGamePlayVolume);
    EXPECT_TRUE(bg->isPlaying());
}

TEST_F(SfxControllerTest, AFadeWithNoDurationSwitchesAtOnce) {
    for (float duration : {0.f, -1.f}) {
        SCOPED_TRACE(duration);
        auto* c = MakeStarted();
        c->SoundFadeDuration = duration;
        c->PlayMusicLoop(SoundType::MenusMusic);
        c->CrossFadeMusicLoop(SoundType::GamePlayMusic);
        // No frame is stepped after the request, so the clip and the final volume must both be in
        // place when the call returns. Zero and negative durations are treated alike.
        EXPECT_EQ(c->BGAudioSource->playingClip(), c->GamePlayMusic);
        EXPECT_EQ(c->BGAudioSource->volume, kGamePlayVolume);
        Destroy(c->gameObject());
        Step();
    }
}

TEST_F(SfxControllerTest, PauseHoldsTheMusicWhileTheGameIsSlowed) {
    auto* c = MakeStarted();
    AudioSource* bg = c->BGAudioSource.Get();
    c->PlayMusicLoop(SoundType::MenusMusic);
    Step(30);
    Time::SetTimeScale(0.01f);
    c->PauseMusicLoop();
    // Two real seconds pass with the game slowed to a hundredth. The playhead must stay at 0.5 s,
    // so the hold comes from the pause and not from the time scale.
    StepSeconds(2);
    EXPECT_FALSE(bg->isPlaying());
    EXPECT_NEAR(bg->time(), 0.5, 1e-4);
    Time::SetTimeScale(1);
    c->ResumMusicLoop();
    Step(30);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_NEAR(bg->time(), 1.0, 1e-4);
}

TEST_F(SfxControllerTest, OneControllerSurvivesSceneLoadsAndACopyDestroysItself) {
    // Loading this scene builds a second controller while the first is alive, as going back to a
    // scene that carries its own controller would.
    Engine::RegisterScene("SfxReload", [this] { Make("SFX copy"); });
    auto* first = MakeStarted();
    EXPECT_EQ(Lumo_SFXController::Instance.Get(), first);
    EXPECT_TRUE(GameManager::Instance().IsSFXControllerAvailable());
    first->PlayMusicLoop(SoundType::MenusMusic);
    Step(30);

    engine().LoadSceneNow("SfxReload");
    // Checked without stepping a frame, so the copy has to be gone by the time the load returns.
    EXPECT_EQ(FindObjectsOfType<Lumo_SFXController>().size(), 1u);
    EXPECT_EQ(GameObject::Find("SFX copy"), nullptr) << "destroyed before its first frame";
    EXPECT_EQ(Lumo_SFXController::Instance.Get(), first);
    // The first controller's handler has already run and been removed, and the load must not
    // subscribe it again.
    EXPECT_FALSE(GameManager::Instance().OnGameInitialized.Contains(first));
    Step(30);
    EXPECT_TRUE(IsAlive(first));
    EXPECT_EQ(first->BGAudioSource->playingClip(), first->MenusMusic);
    // 30 frames before the load and 30 after it make exactly 1 s, so the load neither rewound nor
    // held the music.
    EXPECT_NEAR(first->BGAudioSource->time(), 1.0, 1e-4) << "kept playing through the load";

    Destroy(first->gameObject());
    EXPECT_FALSE(GameManager::Instance().IsSFXControllerAvailable());
    PlayGameplaySound(SoundType::BulletShoot);  // skipped, no controller
}

TEST_F(SfxControllerTest, StoredVolumesReachTheMixer) {
    // A first run writes the save file; the player's volumes are then edited in it.
    GameManager::Instance().InitializeGame();
    nlohmann::ordered_json save;
    std::ifstream(SavePath()) >> save;
    save["MusicVolume"] = 0.25;
    save["SFXVolume"] = 0.5;
    // The temporary stream closes at the end of this statement, so the edited file is complete on
    // disk before the run is reset and the save is read again.
    std::ofstream(SavePath()) << save.dump(2);
    ResetRun();

    auto* c = Make();
    EXPECT_EQ(Param(c, "MusicVolume"), 1.f) << "nothing loaded before the controller starts";
    Step();
    EXPECT_EQ(Param(c, "MusicVolume"), 0.25f);
    EXPECT_EQ(Param(c, "SFXVolume"), 0.5f);
    EXPECT_FALSE(GameManager::Instance().OnGameInitialized.Contains(c)) << "runs once";
    c->PlayMusicLoop(SoundType::MenusMusic);
    // The heard volume is the source's volume times the mixer's: 0.8 × 0.25 = 0.2. The effects
    // source stays at 1, so below it the mixer's 0.5 comes through unchanged.
    EXPECT_FLOAT_EQ(c->BGAudioSource->effectiveVolume(), kMenusVolume * 0.25f);
    c->PlaySingleSFX(SoundType::ButtonPressed);
    EXPECT_FLOAT_EQ(c->SFXAudioSource->effectiveVolume(), 0.5f);

    // The settings screen moves the sliders, then discards: the stored values come back.
    c->SetMusicVolume(0.9f);
    c->SetSFXVolume(0.f);
    EXPECT_EQ(Param(c, "MusicVolume"), 0.9f);
    EXPECT_FLOAT_EQ(c->SFXAudioSource->effectiveVolume(), 0.f);
    // The setters change only what the mixer holds and leave the stored values as they were, which
    // is why loading again undoes both sliders.
    c->LoadDefaultVolumes();
    EXPECT_EQ(Param(c, "MusicVolume"), 0.25f);
    EXPECT_EQ(Param(c, "SFXVolume"), 0.5f);
}

TEST_F(SfxControllerTest, APlayerShotPlaysTheShotSound) {
    auto* c = MakeStarted();
    auto* player = GameObject::Create("Player")->AddComponent<PlayerController>();
    Step();
    // The player is never handed the controller; the shot has to find the live one by itself.
    player->Shoot();
    EXPECT_EQ(c->SFXAudioSource->playingClip(), c->BulletShoot);
    EXPECT_TRUE(c->SFXAudioSource->isPlaying());
}

TEST_F(SfxControllerTest, TheSplashSceneCarriesAWiredController) {
    std::string error;
    ASSERT_TRUE(RegisterScenes(&error)) << error;
    engine().LoadSceneNow("SplashScreen");
    EXPECT_EQ(Engine::Current().Objects().front()->name(), "Initializer");
    Lumo_SFXController* c = Lumo_SFXController::Instance.Get();
    ASSERT_NE(c, nullptr);
    for (auto* clip : {&c->SplashScreen, &c->MenusMusic, &c->GamePlayMusic, &c->LevelComplete,
                       &c->LevelFailed, &c->CountDown, &c->BulletHit, &c->BulletShoot,
                       &c->ButtonPress, &c->VirtualItemPurchase, &c->CurrencyItemPurchase})
        EXPECT_NE(*clip, nullptr);
    // Must stop the test on failure, because the checks below dereference all three.
    ASSERT_TRUE(c->BGAudioSource && c->SFXAudioSource && c->SoundMixer);
    EXPECT_NE(c->BGAudioSource.Get(), c->SFXAudioSource.Get());
    EXPECT_TRUE(c->BGAudioSource->loop);
    EXPECT_EQ(c->BGAudioSource->outputAudioMixerGroup, c->SoundMixer->FindGroup("Music"));
    EXPECT_EQ(c->SFXAudioSource->outputAudioMixerGroup, c->SoundMixer->FindGroup("SFX"));
    // Fades end at GamePlayVolume in both directions, so a zero here would leave the music silent
    // after every cross-fade.
    EXPECT_GT(c->GamePlayVolume, 0.f);
    EXPECT_GT(c->MenusMusicVolume, 0.f);
}

}  // namespace
