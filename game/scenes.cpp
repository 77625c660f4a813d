#include "game/scenes.h"

#include "game/arena_config.h"
#include "game/arena_scene.h"
#include "kit/scenes/lumo_splash_screen.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "kit/startup/lumo_initializer.h"
#include "kit/shared/enums.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

using Quillmark::Shared::Scenes;
using Quillmark::Shared::ToString;

namespace {

// The run's one sound controller; it makes itself persistent, so the splash scene carries it.
void BuildSoundController() {
    using Quillmark::Lumora::Generic::Lumo_SFXController;
    auto* object = engine::GameObject::Create("SFXController");
    auto* sfx = object->AddComponent<Lumo_SFXController>();
    auto mixer = engine::AudioMixer::Create("SoundMixer");
    auto* music = object->AddComponent<engine::AudioSource>();
    music->loop = true;
    music->playOnAwake = false;
    music->outputAudioMixerGroup = mixer->FindGroup("Music");
    auto* effects = object->AddComponent<engine::AudioSource>();
    effects->playOnAwake = false;
    effects->outputAudioMixerGroup = mixer->FindGroup("SFX");

    auto clip = [](const char* name) {
        return engine::AudioClip::Load(std::string("Sounds/") + name);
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
}

void BuildSplash() {
    // The initializer comes first so that its start publishes the settings (and the log switch)
    // before the splash screen initialises the game.
    engine::GameObject::Create("Initializer")->AddComponent<Quillmark::Lumora::Generic::Lumo_Initializer>();
    BuildSoundController();
    auto* splash = engine::GameObject::Create("SplashScreen");
    splash->AddComponent<Quillmark::Lumora::Generic::Lumo_SplashScreen>();
}

}  // namespace

bool RegisterScenes(std::string* error) {
    engine::Engine::RegisterScene(ToString(Scenes::SplashScreen), BuildSplash);
    auto arena = ArenaConfig::Load(error);
    if (!arena) return false;
    RegisterArena(*arena);
    return true;
}
