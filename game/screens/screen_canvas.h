#pragma once
// The root canvas every full-screen screen of the game is laid out on.
#include <string>

#include "platform/core/game_object.h"

namespace screens {

// A root canvas named `name` (under `parent`, if given) with the 540 x 960 reference layout.
// It scales with the screen's height, so a portrait layout keeps its proportions in a landscape
// window and the stretched backdrops fill the sides.
engine::GameObject* CreateScreenCanvas(const std::string& name, int sortingOrder,
                                       engine::GameObject* parent = nullptr);

}  // namespace screens
