#pragma once
// The enumerations the whole system shares. Where a member travels as text (a form field, a
// resource path, a scene name, a log line) its declared name is used exactly as written here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/json_mapper.h"

namespace Quillmark::Shared {

enum class Scenes : int32_t {
    SplashScreen = 0,
    MainMenu = 1,
    LoadingScreen = 2,
    PlayerSelection = 3,
    GamePlay = 4
};
enum class SoundType : int32_t {
    GameSplash = 0,
    MenusMusic = 1,
    GamePlayMusic = 2,
    LevelComplete = 3,
    LevelFailed = 4,
    ButtonPressed = 5,
    CountDown = 6,
    VirtualItemPurchased = 7,
    CurrencyItemPurchase = 8,
    BulletHit = 9,
    BulletShoot = 10
};
enum class ItemPurchaseTypes : int32_t {
    None = 0,
    LevelBased = 1,
    VirtualItem = 2,
    CurrencyItem = 3,
    VirtualOrCurrencyItem = 4
};
enum class CurrencyTypes : int32_t { Coins = 0, Other = 1 };
enum class RewardMultipliers : int32_t { Level = 0, Score = 1 };
enum class CampaignType : int32_t {
    LocalCampaign = 0,
    BrandCampaign = 1,
    CategoryCampaign = 2,
    UniversalCampaign = 3
};
enum class Stage : int32_t { TESTING = 0, PRODUCTION = 1 };
enum class Orientation : int32_t { Landscape = 0, Portrait = 1 };
enum class Brands : int32_t { Ambercrest = 0, Silverfen = 1, Copperleaf = 2, Greymoor = 3 };
enum class Platforms : int32_t { Google = 0, Apple = 1, Amazon = 2, UDP = 3 };
enum class ProjectCategory : int32_t {
    Action = 0,
    Adventure = 1,
    Arcade = 2,
    Board = 3,
    Card = 4,
    Casino = 5,
    Casual = 6,
    Education = 7,
    Music = 8,
    Puzzle = 9,
    Racing = 10,
    RolePlaying = 11,
    Simulation = 12,
    Sports = 13,
    Strategy = 14,
    Trivia = 15,
    Word = 16
};
enum class PlacementTypes : int32_t { Network = 0, CrossPromo = 1, Both = 2 };
enum class PlacementNames : int32_t {
    MainMenu = 0,
    LevelSelection = 1,
    PlayerSelection = 2,
    LoadingScreen = 3,
    PauseScreen = 4,
    LevelComplete = 5,
    LevelFailed = 6,
    GamePlayInterstitial = 7,
    GamePlayVideo = 8
};
enum class AdTypes : int32_t {
    ICON = 1,
    INTERSTITIAL = 2,
    NATIVE = 3,
    VIDEO = 4,
    BANNER = 5,
    REWARDED = 6,
    INTERSTITIALVIDEO = 7,
    NATIVEVIDEO = 8
};

// Member names, indexed by value (AdTypes starts at 1: its index 0 is empty).
template <class E>
struct EnumNames;

#define RD_ENUM_NAMES(E, ...)                                      \
    template <>                                                    \
    struct EnumNames<E> {                                          \
        static constexpr std::string_view names[] = {__VA_ARGS__}; \
    };

RD_ENUM_NAMES(Scenes, "SplashScreen", "MainMenu", "LoadingScreen", "PlayerSelection", "GamePlay")
RD_ENUM_NAMES(SoundType, "GameSplash", "MenusMusic", "GamePlayMusic", "LevelComplete",
              "LevelFailed", "ButtonPressed", "CountDown", "VirtualItemPurchased",
              "CurrencyItemPurchase", "BulletHit", "BulletShoot")
RD_ENUM_NAMES(ItemPurchaseTypes, "None", "LevelBased", "VirtualItem", "CurrencyItem",
              "VirtualOrCurrencyItem")
RD_ENUM_NAMES(CurrencyTypes, "Coins", "Other")
RD_ENUM_NAMES(RewardMultipliers, "Level", "Score")
RD_ENUM_NAMES(CampaignType, "LocalCampaign", "BrandCampaign", "CategoryCampaign",
              "UniversalCampaign")
RD_ENUM_NAMES(Stage, "TESTING", "PRODUCTION")
RD_ENUM_NAMES(Orientation, "Landscape", "Portrait")
RD_ENUM_NAMES(Brands, "Ambercrest", "Silverfen", "Copperleaf", "Greymoor")
RD_ENUM_NAMES(Platforms, "Google", "Apple", "Amazon", "UDP")
RD_ENUM_NAMES(ProjectCategory, "Action", "Adventure", "Arcade", "Board", "Card", "Casino", "Casual",
              "Education", "Music", "Puzzle", "Racing", "RolePlaying", "Simulation", "Sports",
              "Strategy", "Trivia", "Word")
RD_ENUM_NAMES(PlacementTypes, "Network", "CrossPromo", "Both")
RD_ENUM_NAMES(PlacementNames, "MainMenu", "LevelSelection", "PlayerSelection", "LoadingScreen",
              "PauseScreen", "LevelComplete", "LevelFailed", "GamePlayInterstitial",
              "GamePlayVideo")
RD_ENUM_NAMES(AdTypes, "", "ICON", "INTERSTITIAL", "NATIVE", "VIDEO", "BANNER", "REWARDED",
              "INTERSTITIALVIDEO", "NATIVEVIDEO")
#undef RD_ENUM_NAMES

// The declared name of a member, or its number for a value outside the declaration.
template <class E>
std::string ToString(E value) {
    const auto i = static_cast<int32_t>(value);
    constexpr auto count = std::size(EnumNames<E>::names);
    if (i >= 0 && static_cast<size_t>(i) < count && !EnumNames<E>::names[i].empty())
        return std::string(EnumNames<E>::names[i]);
    return std::to_string(i);
}

// The member with exactly this declared name (case-sensitive).
template <class E>
std::optional<E> ParseEnum(std::string_view name) {
    constexpr auto count = std::size(EnumNames<E>::names);
    for (size_t i = 0; i < count; ++i)
        if (!name.empty() && EnumNames<E>::names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

template <class E>
constexpr int32_t EnumCount() {
    return static_cast<int32_t>(std::size(EnumNames<E>::names));
}

}  // namespace Quillmark::Shared

// In settings assets the kit's enumerations are written by name; numbers are read too.
namespace data {
template <class E>
requires requires {
    Quillmark::Shared::EnumNames<E>::names;
}
struct JsonCodec<E> {
    static data::Json Write(const E& value) { return Quillmark::Shared::ToString(value); }
    static bool Read(const data::Json& j, E& out, std::string& problem) {
        if (j.is_string()) {
            if (auto v = Quillmark::Shared::ParseEnum<E>(j.get_ref<const std::string&>())) {
                out = *v;
                return true;
            }
            problem = "unknown name \"" + j.get<std::string>() + "\"";
            return false;
        }
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<int32_t>());
            return true;
        }
        problem = "expected a name or a number";
        return false;
    }
};
}  // namespace data
