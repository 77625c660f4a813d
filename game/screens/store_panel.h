#pragma once
// The run's store: the persistent "Store" object with the virtual store and the in-app purchase
// controller, its catalogue of items and coin packs, and the store panel under it.
#include "platform/core/game_object.h"

namespace screens {

// Builds it in the scene being built; the store components keep it across scene loads. The panel
// is closed until the store is opened; its rows are filled once the platform store answers.
engine::GameObject* BuildStore();

}  // namespace screens
