#pragma once
// The members of the shared enumerations with their values, one list per enumeration, in
// declaration order: LIST(X) expands X(member, value) for each member. kit/shared/enums.h makes
// the enums and their name tables from these lists; anything else that needs the names (the
// development server's checks of form fields) expands the same lists. This header includes
// nothing, so any program can use it.

#define RD_SCENES(X) \
    X(SplashScreen, 0) X(MainMenu, 1) X(LoadingScreen, 2) X(PlayerSelection, 3) X(GamePlay, 4)

#define RD_SOUND_TYPE(X)                                                                           \
    X(GameSplash, 0)                                                                               \
    X(MenusMusic, 1) X(GamePlayMusic, 2) X(LevelComplete, 3) X(LevelFailed, 4) X(ButtonPressed, 5) \
        X(CountDown, 6) X(VirtualItemPurchased, 7) X(CurrencyItemPurchase, 8) X(BulletHit, 9)      \
            X(BulletShoot, 10)

#define RD_ITEM_PURCHASE_TYPES(X) \
    X(None, 0) X(LevelBased, 1) X(VirtualItem, 2) X(CurrencyItem, 3) X(VirtualOrCurrencyItem, 4)

#define RD_CURRENCY_TYPES(X) X(Coins, 0) X(Other, 1)

#define RD_REWARD_MULTIPLIERS(X) X(Level, 0) X(Score, 1)

#define RD_CAMPAIGN_TYPE(X) \
    X(LocalCampaign, 0) X(BrandCampaign, 1) X(CategoryCampaign, 2) X(UniversalCampaign, 3)

#define RD_STAGE(X) X(TESTING, 0) X(PRODUCTION, 1)

#define RD_ORIENTATION(X) X(Landscape, 0) X(Portrait, 1)

#define RD_BRANDS(X) X(Ambercrest, 0) X(Silverfen, 1) X(Copperleaf, 2) X(Greymoor, 3)

#define RD_PLATFORMS(X) X(Google, 0) X(Apple, 1) X(Amazon, 2) X(UDP, 3)

#define RD_PROJECT_CATEGORY(X)                                                                    \
    X(Action, 0)                                                                                  \
    X(Adventure, 1) X(Arcade, 2) X(Board, 3) X(Card, 4) X(Casino, 5) X(Casual, 6) X(Education, 7) \
        X(Music, 8) X(Puzzle, 9) X(Racing, 10) X(RolePlaying, 11) X(Simulation, 12) X(Sports, 13) \
            X(Strategy, 14) X(Trivia, 15) X(Word, 16)

#define RD_PLACEMENT_TYPES(X) X(Network, 0) X(CrossPromo, 1) X(Both, 2)

#define RD_PLACEMENT_NAMES(X)                                                        \
    X(MainMenu, 0)                                                                   \
    X(LevelSelection, 1) X(PlayerSelection, 2) X(LoadingScreen, 3) X(PauseScreen, 4) \
        X(LevelComplete, 5) X(LevelFailed, 6) X(GamePlayInterstitial, 7) X(GamePlayVideo, 8)

// There is no member 0.
#define RD_AD_TYPES(X)                                                      \
    X(ICON, 1)                                                              \
    X(INTERSTITIAL, 2) X(NATIVE, 3) X(VIDEO, 4) X(BANNER, 5) X(REWARDED, 6) \
        X(INTERSTITIALVIDEO, 7) X(NATIVEVIDEO, 8)
