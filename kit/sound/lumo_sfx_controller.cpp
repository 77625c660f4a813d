#include "kit/sound/lumo_sfx_controller.h"

#include <algorithm>
#include <cmath>

#include "kit/save/save_data.h"
#include "kit/shared/lumo_game_session.h"
#include "kit/shared/singleton.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace Quillmark::Lumora::Generic {

using Shared::SoundType;

namespace {

// A wait in real time with its deadline in double precision. A float number of seconds rounds
// 2/60 up by a couple of nanoseconds, enough to cost every fade pass an extra frame.
struct WaitRealtime {
    double seconds;
    bool await_ready() const { return false; }  // even a zero wait takes a frame
    void await_suspend(engine::Routine::Handle h) const {
        const double end = engine::Time::State().unscaledTime + seconds;
        h.promise().resumeWhen = [end] { return engine::Time::State().unscaledTime + 1e-9 >= end; };
    }
    void await_resume() const {}
};

}  // namespace

Lumo_SFXController* Lumo_SFXController::Available() {
    return Lumo_GameSession::Instance().IsSFXControllerAvailable() ? Instance.Get() : nullptr;
}

void Lumo_SFXController::Awake() {
    // A reloaded scene brings its own copy; the first one keeps playing.
    Shared::KeepFirstInstance(Instance, this);
}

void Lumo_SFXController::Start() {
    auto& session = Lumo_GameSession::Instance();
    engine::SubscribeOnce(session.OnGameInitialized, this, [this] { InitializeController(); });
    session.InitializeGame();
}

void Lumo_SFXController::InitializeController() {
    LoadDefaultVolumes();
}

void Lumo_SFXController::PlayMusicLoop(SoundType audioType) {
    engine::AudioSource* bg = BGAudioSource.Get();
    if (audioType == SoundType::GamePlayMusic) {
        if (!bg) return;
        bg->clip = GamePlayMusic;
        bg->Play();
    } else if (audioType == SoundType::MenusMusic) {
        // Moving between menus keeps the music going; only gameplay or a stop restarts it.
        if (Initialized) return;
        Initialized = true;
        if (!bg) return;
        bg->volume = MenusMusicVolume;
        bg->clip = MenusMusic;
        bg->Play();
    }
}

void Lumo_SFXController::PauseMusicLoop() {
    if (auto* bg = BGAudioSource.Get()) bg->Pause();
}

void Lumo_SFXController::ResumMusicLoop() {
    if (auto* bg = BGAudioSource.Get()) bg->UnPause();
}

void Lumo_SFXController::StopMusicLoop() {
    Initialized = false;
    if (auto* bg = BGAudioSource.Get()) bg->Stop();
}

void Lumo_SFXController::CrossFadeMusicLoop(SoundType audioType) {
    Clip next;
    if (audioType == SoundType::GamePlayMusic) {
        next = GamePlayMusic;
        Initialized = false;  // the next menu starts its music afresh
    } else if (audioType == SoundType::MenusMusic) {
        next = MenusMusic;
    }
    // A fade already running is left to finish: each one switches the clip at its own end.
    StartCoroutine(FadeSwitchAudio(SoundFadeDuration, FadeType::Out, std::move(next)));
}

engine::Routine Lumo_SFXController::FadeSwitchAudio(float timer, FadeType fadeType, Clip audio) {
    const float start = fadeType == FadeType::In ? 0.f : 1.f;
    if (timer > 0) {
        const double step = 1.0 / timer;
        double i = 0;
        do {
            const double frame = engine::Time::State().unscaledDeltaTime;
            i += step * frame;
            if (auto* bg = BGAudioSource.Get())
                bg->volume =
                    std::lerp(start, GamePlayVolume, static_cast<float>(std::clamp(i, 0.0, 1.0)));
            co_await WaitRealtime{step * frame};
        } while (i <= 1.0);
    } else if (auto* bg = BGAudioSource.Get()) {
        // No duration (or a negative one) would wait forever or never end: switch at once.
        bg->volume = GamePlayVolume;
    }
    if (fadeType == FadeType::Out) {
        SwitchTo(audio);
        StartCoroutine(FadeSwitchAudio(SoundFadeDuration, FadeType::In, audio));
    }
}

void Lumo_SFXController::SwitchTo(const Clip& audio) {
    engine::AudioSource* bg = BGAudioSource.Get();
    if (!bg) return;
    bg->clip = audio;
    bg->Play();
}

const Lumo_SFXController::Clip* Lumo_SFXController::EffectFor(SoundType audioType) const {
    switch (audioType) {
        case SoundType::GameSplash:
            return &SplashScreen;
        case SoundType::LevelComplete:
            return &LevelComplete;
        case SoundType::LevelFailed:
            return &LevelFailed;
        case SoundType::ButtonPressed:
            return &ButtonPress;
        case SoundType::CountDown:
            return &CountDown;
        case SoundType::VirtualItemPurchased:
            return &VirtualItemPurchase;
        case SoundType::CurrencyItemPurchase:
            return &CurrencyItemPurchase;
        case SoundType::BulletHit:
            return &BulletHit;
        case SoundType::BulletShoot:
            return &BulletShoot;
        default:
            return nullptr;  // the music types replay whatever the source holds
    }
}

void Lumo_SFXController::PlaySingleSFX(SoundType audioType) {
    engine::AudioSource* sfx = SFXAudioSource.Get();
    if (!sfx) return;
    if (const Clip* clip = EffectFor(audioType)) sfx->clip = *clip;
    sfx->Play();
}

void Lumo_SFXController::SetMusicVolume(float volume) {
    if (SoundMixer) SoundMixer->SetFloat("MusicVolume", volume);
}

void Lumo_SFXController::SetSFXVolume(float volume) {
    if (SoundMixer) SoundMixer->SetFloat("SFXVolume", volume);
}

void Lumo_SFXController::LoadDefaultVolumes() {
    const std::shared_ptr<SaveData> save = SaveData::Instance;
    if (!save) return;  // before the game is initialised there is nothing stored to apply
    SetMusicVolume(save->MusicVolume);
    SetSFXVolume(save->SFXVolume);
}

}  // namespace Quillmark::Lumora::Generic
