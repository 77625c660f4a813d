#pragma once
// The fader templates "Quillmark/FadeSystem/Fader (Landscape)" and "(Portrait)": a full-screen
// cover on the topmost canvas layer, faded by an animator that takes the triggers "FadeOut" and
// "FadeIn" and reports the end of the fade-out. While the cover moves it takes every touch.
#include "platform/core/game_object.h"

namespace screens {

// Seconds of real time each way, so a paused game still fades.
inline constexpr float kFadeOutSeconds = 0.4f;
inline constexpr float kFadeInSeconds = 0.4f;
// The cover's animator controller.
inline constexpr const char* kFaderController = "Quillmark/FadeSystem/Fader";

// Registers both templates and their animator controller.
void RegisterFaderTemplates();

}  // namespace screens
