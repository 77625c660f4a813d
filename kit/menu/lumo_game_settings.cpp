/*
 * Keeps the sliders, the mixer and the progress record in step. Enabling the screen copies the
 * record to the sliders, a slider change goes to the mixer alone, and saving copies the sliders to
 * the record before writing it out. Both buttons deactivate the object, so the next opening passes
 * through OnEnable and reads the record again.
 */
#include "kit/menu/lumo_game_settings.h"

#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/shared/shared_utils.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "platform/core/game_object.h"

namespace Quillmark::Lumora::Generic {

void Lumo_GameSettings::OnEnable() {
    ShowStoredVolumes();
}

void Lumo_GameSettings::ShowStoredVolumes() {
    const auto& record = SaveData::Instance.get();
    if (!record) return;
    // Without a notification: the mixer already plays the stored volumes.
    if (auto* music = MusicSlider.Get()) music->SetValueWithoutNotify(record->MusicVolume);
    if (auto* sfx = SFXSlider.Get()) sfx->SetValueWithoutNotify(record->SFXVolume);
}

void Lumo_GameSettings::SetMusicVolume() {
    if (auto* sound = Lumo_SFXController::Available(); sound && MusicSlider)
        sound->SetMusicVolume(MusicSlider->value());
}

void Lumo_GameSettings::SetSFXVolume() {
    if (auto* sound = Lumo_SFXController::Available(); sound && SFXSlider)
        sound->SetSFXVolume(SFXSlider->value());
}

void Lumo_GameSettings::SaveSettings() {
    if (!presses_.First("SaveSettings")) return;
    if (const auto& record = SaveData::Instance.get()) {
        if (MusicSlider) record->MusicVolume = MusicSlider->value();
        if (SFXSlider) record->SFXVolume = SFXSlider->value();
        Lumo_SaveSystem::SaveProgress();
    } else {
        Shared::SharedUtils::ShowWarning_Lumo("No progress record yet; the volumes are not saved.");
    }
    // Closes even when there was no record to store into.
    gameObject()->SetActive(false);
}

void Lumo_GameSettings::DiscardSettings() {
    if (!presses_.First("DiscardSettings")) return;
    // The sliders are set back without a notification, so the mixer hears nothing of it and needs
    // the separate call below.
    ShowStoredVolumes();
    if (auto* sound = Lumo_SFXController::Available()) sound->LoadDefaultVolumes();
    gameObject()->SetActive(false);
}

}  // namespace Quillmark::Lumora::Generic
