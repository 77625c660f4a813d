#pragma once
// One playable character as the player-selection screen lists it: its name, its preview, the
// hint shown while it is locked, and how it is obtained.
#include <cstdint>
#include <string>

#include "kit/shared/enums.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace Quillmark::Lumora::Generic {

struct PlayerAttributes {
    std::string PlayerName;
    engine::Ref<engine::GameObject> PlayerObject;
    std::string PlayerInfo;
    Shared::ItemPurchaseTypes PurchaseType = Shared::ItemPurchaseTypes::None;
    int32_t VirtualItemPrice = 0;
    float CurrencyItemPrice = 0;
    // Its decimal text is the product id asked of the platform store.
    int32_t CurrencyItemIndex = 0;
    int32_t LevelRequired = 0;
};

}  // namespace Quillmark::Lumora::Generic
