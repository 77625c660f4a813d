#pragma once
// The settings screen: the music and effects volume sliders. Moving a slider changes the mixer
// at once; only Save stores the values, and Discard puts the stored ones back on the sliders and
// the mixer.
#include "kit/menu/press_guard.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/slider.h"

namespace Quillmark::Lumora::Generic {

class Lumo_GameSettings : public engine::Behaviour {
  public:
    // Set by the scene author; their range is the author's, their values are the stored volumes.
    engine::Ref<engine::ui::Slider> MusicSlider;
    engine::Ref<engine::ui::Slider> SFXSlider;

    void OnEnable() override;

    // Wired to the sliders' changes.
    void SetMusicVolume();
    void SetSFXVolume();
    // The screen's two buttons; each closes it.
    void SaveSettings();
    void DiscardSettings();

  private:
    void ShowStoredVolumes();

    PressGuard presses_;
};

}  // namespace Quillmark::Lumora::Generic
