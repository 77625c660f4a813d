#pragma once
// The player's progress: one record in memory for the whole run, one file on disk.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/per_engine.h"

namespace Quillmark::Lumora::Generic {

struct PlayerData {
    bool isUnlocked = false;

    PlayerData() = default;
    explicit PlayerData(bool isUnlocked) : isUnlocked(isUnlocked) {}

    template <class V>
    void Fields(V& v) {
        v("isUnlocked", isUnlocked);
    }
};

using PlayerList = std::vector<PlayerData>;

class SaveData {
  public:
    // The current record; empty until the game is initialised. Always reach it through here:
    // it is replaced on a digest mismatch and on a progress reset.
    // The run's record; each engine (each run) starts without one.
    static inline engine::PerEngine<std::shared_ptr<SaveData>> Instance;

    // The largest teams the game is built for; the digest accepts any integer, the game does not.
    static constexpr int32_t kMaxPlayerTeamSize = 6;
    static constexpr int32_t kMaxEnemyTeamSize = 12;
    static constexpr float kDefaultVolume = 1;

    float MusicVolume = kDefaultVolume;
    float SFXVolume = kDefaultVolume;
    bool RemoveAds = false;
    int32_t Level = 1;
    int32_t SubLevel = 1;
    int32_t Coins = 0;
    int32_t HurdelIncrementTriiger = 3;
    int32_t numberOfHurdels = 0;
    int32_t EnemyTeamSize = 1;
    int32_t PlayerTeamSize = 6;
    bool AllPlayersPurchased = false;
    std::shared_ptr<PlayerList> PlayersData = std::make_shared<PlayerList>();
    int32_t OrvoAdsCounter = 0;
    int32_t OrvoAdsConditionalCounter = 0;
    std::string hashOfSaveData;

    SaveData() = default;
    SaveData(bool RemoveAds, int32_t Level, int32_t SubLevel, int32_t Coins,
             std::shared_ptr<PlayerList> PlayersData, int32_t OrvoAdsCounter,
             int32_t OrvoAdsConditionalCounter, int32_t HurdelIncrementTriiger,
             int32_t numberOfHurdels, int32_t EnemyTeamSize, int32_t PlayerTeamSize,
             bool AllPlayersPurchased);

    // The digest input: this record's values for every field but the volumes and the digest,
    // sharing the same player list.
    SaveData SaveObjectCreator() const;

    // Adds coins (a negative amount takes them away), stopping at the ends of the range rather
    // than wrapping round.
    void AddCoins(int64_t amount);

    template <class V>
    void Fields(V& v) {
        v("MusicVolume", MusicVolume);
        v("SFXVolume", SFXVolume);
        v("RemoveAds", RemoveAds);
        v("Level", Level);
        v("SubLevel", SubLevel);
        v("Coins", Coins);
        v("HurdelIncrementTriiger", HurdelIncrementTriiger);
        v("numberOfHurdels", numberOfHurdels);
        v("EnemyTeamSize", EnemyTeamSize);
        v("PlayerTeamSize", PlayerTeamSize);
        v("AllPlayersPurchased", AllPlayersPurchased);
        v("PlayersData", PlayersData);
        v("OrvoAdsCounter", OrvoAdsCounter);
        v("OrvoAdsConditionalCounter", OrvoAdsConditionalCounter);
        v("hashOfSaveData", hashOfSaveData);
    }
};

}  // namespace Quillmark::Lumora::Generic
