#include "game/sound_controller_object.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

using Quillmark::Lumora::Generic::Lumo_SFXController;

Lumo_SFXController* BuildSoundController(const std::string& name) {
    auto* object = engine::GameObject::Create(name);
    auto* sfx = object->AddComponent<Lumo_SFXController>();
    auto mixer = engine::AudioMixer::Create("SoundMixer");
    auto* music = object->AddComponent<engine::AudioSource>();
    music->loop = true;
    music->playOnAwake = false;
    music->outputAudioMixerGroup = mixer->FindGroup("Music");
    auto* effects = object->AddComponent<engine::AudioSource>();
    effects->playOnAwake = false;
    effects->outputAudioMixerGroup = mixer->FindGroup("SFX");

    auto clip = [](const char* sound) {
        return engine::AudioClip::Load(std::string("Sounds/") + sound);
    };
    sfx->SoundFadeDuration = 0.5f;
    sfx->SplashScreen = clip("GameSplash");
    sfx->MenusMusic = clip("MenusMusic");
    sfx->GamePlayMusic = clip("GamePlayMusic");
    sfx->MenusMusicVolume = 0.7f;
    sfx->GamePlayVolume = 0.7f;  // every cross-fade ends here, into the menus too
    sfx->LevelComplete = clip("LevelComplete");
    sfx->LevelFailed = clip("LevelFailed");
    sfx->CountDown = clip("CountDown");
    sfx->BulletHit = clip("BulletHit");
    sfx->BulletShoot = clip("BulletShoot");
    sfx->ButtonPress = clip("ButtonPressed");
    sfx->VirtualItemPurchase = clip("VirtualItemPurchased");
    sfx->CurrencyItemPurchase = clip("CurrencyItemPurchase");
    sfx->BGAudioSource = music;
    sfx->SFXAudioSource = effects;
    sfx->SoundMixer = mixer;
    return sfx;
}
