#pragma once
// The records a gameplay screen is authored with: one selectable player character, and the coins
// a level pays.
#include <cstdint>

#include "kit/shared/enums.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace Quillmark::Lumora::GamePlay {

struct PlayerAttributes {
    engine::Ref<engine::GameObject> PlayerObject;
};

struct RewardData {
    // Coins per unit of the multiplier.
    int32_t BaseAmount = 0;
    // Level: a won level pays its level number times BaseAmount; Score: the score times it.
    Shared::RewardMultipliers MultiplierCondition = Shared::RewardMultipliers::Level;
};

}  // namespace Quillmark::Lumora::GamePlay
