/*
 * Creates the sound object and fills its controller with two audio sources, a mixer and the clips.
 * Music and effects go through separate mixer groups, so their volumes can be set apart. The
 * sources and the mixer are the last fields set, so the controller is complete only when the
 * function returns.
 */
#include "game/sound_controller_object.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

using Quillmark::Lumora::Generic::Lumo_SFXController;
using Quillmark::Shared::SoundType;

Lumo_SFXController* BuildSoundController(const std::string& name) {
    auto* object = engine::GameObject::Create(name);
    auto* sfx = object->AddComponent<Lumo_SFXController>();
    auto mixer = engine::AudioMixer::Create("SoundMixer");
    // Two sources of the same type share one object, so a lookup by type cannot tell them apart;
    // the controller is given each one by field.
    auto* music = object->AddComponent<engine::AudioSource>();
    music->loop = true;
    // Neither source starts by itself; sound waits for a call to play.
    music->playOnAwake = false;
    music->outputAudioMixerGroup = mixer->FindGroup("Music");
    auto* effects = object->AddComponent<engine::AudioSource>();
    effects->playOnAwake = false;
    effects->outputAudioMixerGroup = mixer->FindGroup("SFX");

    // Each sound is packaged under its type's name.
    auto clip = [](SoundType sound) {
        // The path follows from the type's text, so changing what ToString returns for a type also
        // changes the file that is looked for.
        return engine::AudioClip::Load("Sounds/" + Quillmark::Shared::ToString(sound));
    };
    sfx->SoundFadeDuration = 0.5f;
    sfx->SplashScreen = clip(SoundType::GameSplash);
    sfx->MenusMusic = clip(SoundType::MenusMusic);
    sfx->GamePlayMusic = clip(SoundType::GamePlayMusic);
    sfx->MenusMusicVolume = 0.7f;
    sfx->GamePlayVolume = 0.7f;  // every cross-fade ends here, into the menus too
    sfx->LevelComplete = clip(SoundType::LevelComplete);
    sfx->LevelFailed = clip(SoundType::LevelFailed);
    sfx->CountDown = clip(SoundType::CountDown);
    sfx->BulletHit = clip(SoundType::BulletHit);
    sfx->BulletShoot = clip(SoundType::BulletShoot);
    sfx->ButtonPress = clip(SoundType::ButtonPressed);
    sfx->VirtualItemPurchase = clip(SoundType::VirtualItemPurchased);
    sfx->CurrencyItemPurchase = clip(SoundType::CurrencyItemPurchase);
    sfx->BGAudioSource = music;
    sfx->SFXAudioSource = effects;
    sfx->SoundMixer = mixer;
    return sfx;
}
