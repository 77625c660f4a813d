#pragma once
// The records of the mediation settings and of the mediation-id exchange with the maker's server.
#include <cstdint>
#include <string>
#include <utility>

namespace Quillmark::Adloom {

// Network banner sizes as the settings and the server name them; there is no member 0.
enum class BannerSizes : int32_t { LARGE = 1, RECTANGLE = 2, BANNER = 3, SMART = 4 };

// The mediation SDK's banner positions.
inline constexpr int32_t kBannerPositionTop = 1;
inline constexpr int32_t kBannerPositionBottom = 2;

// The ids of one platform, as the last applied exchange left them.
struct AdIds {
    std::string ISKey;
    std::string AdmobAppId;
    std::string FBAppId;
    std::string GAGameKey;
    std::string GASecretKey;
    std::string FPGameId;
    std::string FPAPIKey;

    AdIds() = default;
    AdIds(std::string iSKey, std::string admobAppId, std::string fBAppId, std::string gAGameKey,
          std::string gASecretKey, std::string fPGameId, std::string fPAPIKey)
        : ISKey(std::move(iSKey)),
          AdmobAppId(std::move(admobAppId)),
          FBAppId(std::move(fBAppId)),
          GAGameKey(std::move(gAGameKey)),
          GASecretKey(std::move(gASecretKey)),
          FPGameId(std::move(fPGameId)),
          FPAPIKey(std::move(fPAPIKey)) {}

    template <class V>
    void Fields(V& v) {
        v("ISKey", ISKey);
        v("AdmobAppId", AdmobAppId);
        v("FBAppId", FBAppId);
        v("GAGameKey", GAGameKey);
        v("GASecretKey", GASecretKey);
        v("FPGameId", FPGameId);
        v("FPAPIKey", FPAPIKey);
    }
};

// One id of the exchange's answer.
struct AdIdData {
    std::string Platform;
    std::string Network;
    std::string AdKey;

    template <class V>
    void Fields(V& v) {
        v("Platform", Platform);
        v("Network", Network);
        v("AdKey", AdKey);
    }
};

// The banner values of one platform in the exchange's answer.
struct BannerData {
    std::string Platform;
    int32_t BannerSize = 0;
    int32_t BannerPosition = 0;

    template <class V>
    void Fields(V& v) {
        v("Platform", Platform);
        v("BannerSize", BannerSize);
        v("BannerPosition", BannerPosition);
    }
};

struct AdMobIDs {
    std::string AppID;
    AdMobIDs() = default;
    explicit AdMobIDs(std::string appID) : AppID(std::move(appID)) {}
    template <class V>
    void Fields(V& v) {
        v("AppID", AppID);
    }
};

struct AnalyticsIDs {
    std::string GameKey;
    std::string SecretKey;
    AnalyticsIDs() = default;
    AnalyticsIDs(std::string gameKey, std::string secretKey)
        : GameKey(std::move(gameKey)), SecretKey(std::move(secretKey)) {}
    template <class V>
    void Fields(V& v) {
        v("GameKey", GameKey);
        v("SecretKey", SecretKey);
    }
};

}  // namespace Quillmark::Adloom

namespace Quillmark::Shared {
// A key for one platform, by the platform's member name.
struct MediationData {
    std::string MediationKey;
    std::string Platform;
};
}  // namespace Quillmark::Shared
