#pragma once
// The persistent sound controller: menu and gameplay music with cross-fades, one-shot effects by
// SoundType, and the player's music and effect volumes through the mixer.
#include <cstdint>
#include <memory>

#include "kit/shared/enums.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace Quillmark::Lumora::Generic {

class Lumo_SFXController : public engine::Behaviour {
  public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    enum class FadeType : int32_t { In = 0, Out = 1 };

    // The live controller; empty when none exists or it was destroyed.
    static inline engine::Ref<Lumo_SFXController> Instance;
    // The live controller as the game session knows it (asking makes the session), or null:
    // what every sound of the screens goes through.
    static Lumo_SFXController* Available();

    // Set by the scene author.
    float SoundFadeDuration = 0.5f;
    Clip SplashScreen;
    Clip MenusMusic;
    Clip GamePlayMusic;
    float MenusMusicVolume = 1;
    float GamePlayVolume = 1;
    Clip LevelComplete;
    Clip LevelFailed;
    Clip CountDown;
    Clip BulletHit;
    Clip BulletShoot;
    Clip ButtonPress;
    Clip VirtualItemPurchase;
    Clip CurrencyItemPurchase;
    engine::Ref<engine::AudioSource> BGAudioSource;
    engine::Ref<engine::AudioSource> SFXAudioSource;
    std::shared_ptr<engine::AudioMixer> SoundMixer;

    // The menu music has been started and is not to be restarted.
    bool Initialized = false;

    void Awake() override;
    void Start() override;

    void PlayMusicLoop(Shared::SoundType audioType);
    void PauseMusicLoop();
    void ResumMusicLoop();
    void StopMusicLoop();
    void CrossFadeMusicLoop(Shared::SoundType audioType);
    virtual void PlaySingleSFX(Shared::SoundType audioType);
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    void LoadDefaultVolumes();

    // One half of a cross-fade, in real time so that it runs on through a paused game: the
    // music volume moves from 0 (In) or 1 (Out) to GamePlayVolume; an Out half then starts
    // `audio` and its In half.
    engine::Routine FadeSwitchAudio(float timer, FadeType fadeType, Clip audio);

  private:
    void InitializeController();
    // The clip PlaySingleSFX puts on the effects source; nullptr for the music types.
    const Clip* EffectFor(Shared::SoundType audioType) const;
    void SwitchTo(const Clip& audio);
};

}  // namespace Quillmark::Lumora::Generic
