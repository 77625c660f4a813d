/*
 * Builds the record whose JSON the save digest is computed from, and changes the coin balance
 * within int32_t limits.
 */
#include "kit/save/save_data.h"

#include <algorithm>
#include <limits>

namespace Quillmark::Lumora::Generic {

// Leaves the volumes and hashOfSaveData at their defaults, so neither a volume change nor the
// stored digest alters the digest input.
SaveData::SaveData(bool removeAds, int32_t level, int32_t subLevel, int32_t coins,
                   std::shared_ptr<PlayerList> playersData, int32_t orvoAdsCounter,
                   int32_t orvoAdsConditionalCounter, int32_t hurdelIncrementTriiger,
                   int32_t numberOfHurdelsValue, int32_t enemyTeamSize, int32_t playerTeamSize,
                   bool allPlayersPurchased) {
    RemoveAds = removeAds;
    Level = level;
    SubLevel = subLevel;
    Coins = coins;
    PlayersData = std::move(playersData);
    OrvoAdsCounter = orvoAdsCounter;
    OrvoAdsConditionalCounter = orvoAdsConditionalCounter;
    HurdelIncrementTriiger = hurdelIncrementTriiger;
    numberOfHurdels = numberOfHurdelsValue;
    EnemyTeamSize = enemyTeamSize;
    PlayerTeamSize = playerTeamSize;
    AllPlayersPurchased = allPlayersPurchased;
}

SaveData SaveData::SaveObjectCreator() const {
    // Matched by position: swapping two int32_t arguments would still compile, but differing
    // values would change the digest and reset existing saves.
    return SaveData(RemoveAds, Level, SubLevel, Coins, PlayersData, OrvoAdsCounter,
                    OrvoAdsConditionalCounter, HurdelIncrementTriiger, numberOfHurdels,
                    EnemyTeamSize, PlayerTeamSize, AllPlayersPurchased);
}

void SaveData::AddCoins(int64_t amount) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    // Clamped first, so the sum below cannot overflow even for an extreme amount.
    amount = std::clamp(amount, lowest - highest, highest - lowest);
    // Coins widens to int64_t before the sum: 2147483600 + 100 gives 2147483700, stored as
    // 2147483647.
    Coins = static_cast<int32_t>(std::clamp(Coins + amount, lowest, highest));
}

}  // namespace Quillmark::Lumora::Generic
