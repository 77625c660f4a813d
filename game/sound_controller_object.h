#pragma once
// The scene object that carries the run's sound controller: the controller, a looping music
// source and an effects source on the mixer's two groups, and every packaged sound.
#include <string>

#include "kit/sound/lumo_sfx_controller.h"

Quillmark::Lumora::Generic::Lumo_SFXController* BuildSoundController(
    const std::string& name = "SFXController");
