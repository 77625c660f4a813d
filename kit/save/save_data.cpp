#include "kit/save/save_data.h"

namespace Quillmark::Lumora::Generic {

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
    return SaveData(RemoveAds, Level, SubLevel, Coins, PlayersData, OrvoAdsCounter,
                    OrvoAdsConditionalCounter, HurdelIncrementTriiger, numberOfHurdels,
                    EnemyTeamSize, PlayerTeamSize, AllPlayersPurchased);
}

}  // namespace Quillmark::Lumora::Generic
