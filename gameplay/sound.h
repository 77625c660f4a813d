#pragma once
// Plays a one-shot effect when the sound controller is there; every gameplay sound goes here.
#include "gameplay/game_manager.h"
#include "kit/sound/lumo_sfx_controller.h"

inline void PlayGameplaySound(Quillmark::Shared::SoundType type) {
    if (GameManager::Instance().IsSFXControllerAvailable())
        Quillmark::Lumora::Generic::Lumo_SFXController::Instance->PlaySingleSFX(type);
}
