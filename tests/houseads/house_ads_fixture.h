#pragma once
// A run of the house-ad controller against the development server on 127.0.0.1, serving a
// catalogue written by the test, with the game's view templates and a temporary data directory.
// Each run (and each NewRun) starts as a launch does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dev_server.h"
#include "houseads/orvo_ads.h"
#include "platform/data/json_mapper.h"
#include "support/kit_fixture.h"
#include "support/temp_dir.h"

namespace house_test {

inline constexpr int32_t kProjectId = 1001;
inline const std::string kSignature = "HOUSE-TEST-5d1f0c9a7b3e4f21a8c6d0e2b9f4";
// The default fixture's creatives: real PNG, JPEG and MP4 files.
inline const std::filesystem::path kDefaultAds =
    std::filesystem::path(RICOCHET_SOURCE_DIR) / "resources" / "devserver" / "ads";

// What the development server answers: the project 1001 promoting the games added here, in
// order, and the files under ads/.
class PromoFixture {
  public:
    // A promoted game: creatives are [AdType, FileLink] pairs or full objects.
    data::Json& Game(int32_t id, const std::string& name,
                     std::vector<std::string> promo = {"Play!"});
    static data::Json Creative(int adType, const std::string& link);
    // Copies a file of the default fixture (its link there) to `link`.
    void CopyFile(const std::string& link, const std::string& from);
    void WriteFile(const std::string& link, const std::string& bytes);
    // A game and its files made from the default fixture's game 2001 (icon, two interstitial
    // images, a video and an interstitial video), under the given id.
    data::Json& FullGame(int32_t id, const std::string& name);

    data::Json project = data::Json::object();  // extra keys of project 1001
    std::vector<int32_t> promoted;              // defaults to every game, in order
    std::string Write() const;                  // the folder to serve

    std::vector<data::Json> games;

  private:
    testing_support::TempDir dir_;
};

// Held in a base so that it outlives the engine: a server that stopped before the game's HTTP
// client would wait out the client's idle connections.
struct ServerHolder {
    devserver::DevServer server;
};

class HouseAdsTest : private ServerHolder, public testing_support::KitTest {
  protected:
    using ServerHolder::server;
    HouseAdsTest();
    ~HouseAdsTest() override;

    // Starts the development server on the fixture and points the game at it. A fixture the
    // server warns about fails the test unless the warnings are expected.
    void Serve(const PromoFixture& fixture, bool warningsExpected = false);
    // Puts every file the server has into the cache, fresh, as an earlier run would have.
    void PreCache() const;
    // A new launch with the same data directory and server.
    void NewRun();
    // The controller on a persistent "Coinwright" object beside a mediation controller.
    Quillmark::OrvoAds::OrvoAds* Controller();
    // Initialized and stepped until the catalogue is built and the first requests are made.
    Quillmark::OrvoAds::OrvoAds* Started();

    // Requests the server saw since the last ForgetRequests: "GET /orvoads/ads/40/icon.png", ...
    std::vector<std::string> Requests() const;
    std::vector<std::string> Downloads() const;  // the creative links fetched
    void ForgetRequests() { server.ClearRequestLog(); }
    // Log lines since the last Forget.
    std::vector<std::string> Lines() const;
    bool Said(const std::string& text) const;
    void Forget() { logMark_ = log().Entries().size(); }

    std::filesystem::path Cached(const std::string& link) const { return dataDir() / link; }
    // Makes a cached file as old as that, in hours.
    void Age(const std::string& link, double hours) const;

  private:
    void SetUpRun();
    size_t logMark_ = 0;
    testing_support::TempDir served_;  // the server's copy: the test's fixture may go first
};

}  // namespace house_test
