#pragma once
// The portraits of the selectable characters on the player-selection screen, drawn from the UI
// sprites in each character's colour. Each character has its own build as well as its own
// colour, so the three are told apart at a glance, colour-blind players included.
#include <glm/vec3.hpp>

#include "platform/core/game_object.h"

namespace screens {

// The portrait of character `index` (0, 1, 2; others reuse those builds), filling `parent`,
// named "Portrait<index>".
engine::GameObject* BuildPlayerPortrait(engine::GameObject* parent, int index, glm::vec3 colour);

}  // namespace screens
