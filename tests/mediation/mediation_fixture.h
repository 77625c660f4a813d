#pragma once
// A run with the mediation controller's services in place: the scriptable ad SDK, the recording
// analytics service, a local server standing in for the maker's server and the region endpoint,
// a loaded save record and logs on.
#include <memory>
#include <string>
#include <vector>

#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/settings/lumo_settings.h"
#include "kit/settings/server_settings.h"
#include "kit/shared/shared_utils.h"
#include "mediation/adloom.h"
#include "mediation/al_settings.h"
#include "platform/net/http_client.h"
#include "support/fake_ad_sdk.h"
#include "support/kit_fixture.h"
#include "support/local_server.h"
#include "support/recording_analytics.h"

namespace testing_support {

inline constexpr const char* kIdsPath = "/al/fetchServerAdIds.php";
inline constexpr const char* kAppKey = "app-key-1234";

// The exchange's two-line answer with one mediation key for Google.
inline std::string IdsReply(const std::string& googleKey) {
    return R"({"Data":[{"Platform":"Google","BannerSize":4,"BannerPosition":2}]})"
           "\n"
           R"({"Data":[{"Platform":"Google","Network":"ISKey","AdKey":")" +
           googleKey + R"("}]})";
}

class MediationTest : public KitTest {
  protected:
    MediationTest() {
        Quillmark::Shared::SharedUtils::EnableLogs = true;
        Quillmark::Lumora::Settings::ServerSettings::ResetInstance();
        Quillmark::Lumora::Settings::ServerSettings::UseServer(server.BaseUrl());
        net::HttpClient::Instance().SetWaitForReplies(true);
        server.Set(kIdsPath, {200, IdsReply(kAppKey)});
        server.Set("/getconfig/pubvendors", {200, R"({"is_request_in_eea_or_unknown":false})"});
        sdk = &engine().services().Provide<services::AdSdk>(std::make_unique<FakeAdSdk>());
        analytics = &engine().services().Provide<services::Analytics>(
            std::make_unique<RecordingAnalytics>());
        Quillmark::Lumora::Generic::SaveData::Instance =
            std::make_shared<Quillmark::Lumora::Generic::SaveData>();
        Quillmark::Lumora::Generic::Lumo_SaveSystem::LoadProgress();
        // Interstitials are allowed at once unless a case turns the interval on.
        Quillmark::Adloom::ALSettings::Instance().EnableTimer = false;
        Forget();
    }
    ~MediationTest() override { Quillmark::Lumora::Settings::ServerSettings::ResetInstance(); }

    Quillmark::Adloom::Adloom* CreateController(const std::string& name = "Coinwright") {
        return engine::GameObject::Create(name)->AddComponent<Quillmark::Adloom::Adloom>();
    }
    // A controller whose mediation start has run to its end against the local server.
    Quillmark::Adloom::Adloom* StartedController() {
        auto* adloom = CreateController();
        adloom->StartMediation();
        Step(3);
        EXPECT_TRUE(adloom->IsInitialized) << "the exchange should have given a key";
        return adloom;
    }
    // Forgets the SDK's calls and the log so far; Lines and Said see only what came after.
    void Forget() {
        sdk->Clear();
        logMark_ = log().Entries().size();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        const auto& entries = log().Entries();
        for (size_t i = logMark_; i < entries.size(); ++i) out.push_back(entries[i].message);
        return out;
    }
    int SaidCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : Lines()) n += line.find(text) != std::string::npos;
        return n;
    }
    bool Said(const std::string& text) const { return SaidCount(text) > 0; }

    Quillmark::Lumora::Generic::SaveData& Save() {
        return *Quillmark::Lumora::Generic::SaveData::Instance.get();
    }

    LocalServer server;
    FakeAdSdk* sdk = nullptr;
    RecordingAnalytics* analytics = nullptr;

  private:
    size_t logMark_ = 0;
};

}  // namespace testing_support
