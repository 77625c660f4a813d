/*
 * Builds the catalogue and creative files a test wants served, then runs the house-ad controller
 * against a local server that reads them. A PromoFixture gathers games in memory and files on disk
 * until Write puts the JSON beside them; Serve copies that folder, starts the server and points
 * the game's settings at it. PreCache, when wanted, comes after Serve and before Started, which
 * creates the controller and steps it until the catalogue is built. What happened is then read
 * back from the server's request log and from the game's log after a movable mark.
 */
#include "house_ads_fixture.h"

#include <chrono>

#include "game/screens/house_ad_templates.h"
#include "kit/settings/server_settings.h"
#include "kit/shared/shared_utils.h"
#include "mediation/adloom.h"
#include "mediation/al_settings.h"
#include "platform/core/core.h"
#include "platform/net/http_client.h"

namespace house_test {

namespace fs = std::filesystem;
using Quillmark::OrvoAds::OrvoAds;
using Quillmark::Shared::SharedUtils;
using testing_support::ReadText;

// ---- the fixture -------------------------------------------------------------------------------

data::Json& PromoFixture::Game(int32_t id, const std::string& name,
                               std::vector<std::string> promo) {
    // The reference returned points into games, so it holds only until the next game is added. An
    // empty promo list is kept as an empty array.
    games.push_back(data::Json{{"Id", id},
                               {"Name", name},
                               {"DownloadLink", "https://store.example/" + std::to_string(id)},
                               {"PromoMessages", promo},
                               {"Creatives", data::Json::array()}});
    return games.back();
}

data::Json PromoFixture::Creative(int adType, const std::string& link) {
    return data::Json{{"AdType", adType}, {"FileLink", link}};
}

void PromoFixture::CopyFile(const std::string& link, const std::string& from) {
    WriteFile(link, ReadText(kDefaultAds / from));
}

void PromoFixture::WriteFile(const std::string& link, const std::string& bytes) {
    // A link carries its game's folder: "40/icon.png" becomes ads/40/icon.png under the temporary
    // folder, so the parent has to be made before the file can be written.
    const fs::path file = dir_ / "ads" / link;
    fs::create_directories(file.parent_path());
    testing_support::WriteText(file, bytes);
}

// Every creative gets its record and its file under the same link, so the server finds a file for
// each. FullGame(40, "Forty") has the promo lines "Forty one" and "Forty two" and links such as
// "40/video.mp4".
data::Json& PromoFixture::FullGame(int32_t id, const std::string& name) {
    const std::string p = std::to_string(id) + "/";
    data::Json& game = Game(id, name, {name + " one", name + " two"});
    for (auto [type, file] :
         std::vector<std::pair<int, std::string>>{{1, "icon.png"},
                                                  {2, "interstitial_landscape.jpg"},
                                                  {2, "interstitial_portrait.jpg"},
                                                  {4, "video.mp4"},
                                                  {7, "interstitial_video.mp4"}}) {
        game["Creatives"].push_back(Creative(type, p + file));
        CopyFile(p + file, "2001/" + file);
    }
    return game;
}

// Writes the two JSON files next to the creatives already copied. The path returned is this
// object's own temporary folder, so it is of use only while the fixture lives.
std::string PromoFixture::Write() const {
    data::Json entry{{"ProjectId", kProjectId},
                     {"Signature", kSignature},
                     {"Platforms", {"Google"}},
                     {"Record", data::Json::object()}};
    data::Json ids = data::Json::array();
    // A filled promoted list replaces the default order and choice of ids, but the catalogue below
    // still holds every game.
    if (promoted.empty())
        for (const auto& g : games) ids.push_back(g["Id"]);
    else
        for (int32_t id : promoted) ids.push_back(id);
    entry["CrossPromo"] = ids;
    // Applied after the defaults, so a key in project can replace any of them, CrossPromo
    // included.
    for (const auto& [key, value] : project.items()) entry[key] = value;
    testing_support::WriteText(dir_ / "projects.json", data::Json{{"Projects", {entry}}}.dump());
    data::Json catalogue{{"Projects", data::Json::array()}};
    for (const auto& g : games) catalogue["Projects"].push_back(g);
    testing_support::WriteText(dir_ / "crosspromo.json", catalogue.dump());
    // The folder must exist even when no creative was written, since PreCache copies it and
    // fs::copy throws on a missing source.
    fs::create_directories(dir_ / "ads");
    return dir_.path().string();
}

// ---- the test ----------------------------------------------------------------------------------

HouseAdsTest::HouseAdsTest() {
    screens::RegisterHouseAdTemplates();
    // The server has not started yet, so this call leaves the server address alone and Serve sets
    // it later.
    SetUpRun();
}

HouseAdsTest::~HouseAdsTest() {
    Quillmark::Lumora::Settings::ServerSettings::ResetInstance();
}

// These settings are shared by the whole process and tests change them, so every run puts them all
// back. The interval timer is off by default; a test of the gate turns it on itself.
void HouseAdsTest::SetUpRun() {
    SharedUtils::EnableLogs = true;
    SharedUtils::ProjectID = kProjectId;
    SharedUtils::Signature = kSignature;
    SharedUtils::Platform = Quillmark::Shared::Platforms::Google;
    SharedUtils::Brand = Quillmark::Shared::Brands::Copperleaf;
    SharedUtils::Category = Quillmark::Shared::ProjectCategory::Puzzle;
    SharedUtils::GameOrientation = Quillmark::Shared::Orientation::Portrait;
    auto& al = Quillmark::Adloom::ALSettings::Instance();
    al.EnableTimer = false;
    al.enableIconAd = al.enableBannerAd = al.enableInterstitialAd = true;
    al.enableIntersitialVideoAd = al.enableVideoAd = al.enableNativeAd = true;
    al.enableNativeVideoAd = true;
    net::HttpClient::Instance().SetWaitForReplies(true);
    // True only for a NewRun after Serve: the server is still up and the new run has to be pointed
    // at it again.
    if (server.IsRunning())
        Quillmark::Lumora::Settings::ServerSettings::UseServer(server.BaseUrl());
    Forget();
}

void HouseAdsTest::Serve(const PromoFixture& fixture, bool warningsExpected) {
    // The copy lets the caller's fixture go out of scope while the server runs. Call this once per
    // test, as copying onto files that already exist throws.
    fs::copy(fixture.Write(), served_.path(), fs::copy_options::recursive);
    ASSERT_TRUE(server.Start(served_.path().string())) << server.LastError();
    if (!warningsExpected)
        for (const auto& warning : server.Warnings()) ADD_FAILURE() << "fixture: " << warning;
    Quillmark::Lumora::Settings::ServerSettings::UseServer(server.BaseUrl());
}

void HouseAdsTest::PreCache() const {
    // The contents of ads land directly in the data directory, so ads/40/icon.png becomes
    // 40/icon.png, the path Cached gives.
    fs::copy(served_ / "ads", dataDir().path(), fs::copy_options::recursive);
}

void HouseAdsTest::NewRun() {
    NewEngine();
    SetUpRun();
}

OrvoAds* HouseAdsTest::Controller() {
    auto* object = engine::GameObject::Create("Coinwright");
    // Keeps the controller alive across LoadScene, which the deferred video tests rely on.
    engine::DontDestroyOnLoad(object);
    object->AddComponent<Quillmark::Adloom::Adloom>();
    return object->AddComponent<OrvoAds>();
}

OrvoAds* HouseAdsTest::Started() {
    OrvoAds* orvo = Controller();
    orvo->Initialize();
    Step(2);  // the project list, then the creative links
    EXPECT_TRUE(orvo->isInitialized) << "the catalogue should have been built";
    return orvo;
}

std::vector<std::string> HouseAdsTest::Requests() const {
    std::vector<std::string> out;
    // Cuts the line before " -> "; a line without that mark is kept whole.
    for (const auto& line : server.RequestLog()) out.push_back(line.substr(0, line.find(" -> ")));
    return out;
}

// Reduces "GET /orvoads/ads/40/icon.png" to "40/icon.png", the same form Cached and Age take.
// Other requests are dropped, and a link fetched twice is listed twice.
std::vector<std::string> HouseAdsTest::Downloads() const {
    constexpr std::string_view kPrefix = "GET /orvoads/ads/";
    std::vector<std::string> out;
    for (const auto& line : Requests())
        if (line.starts_with(kPrefix)) out.push_back(line.substr(kPrefix.size()));
    return out;
}

std::vector<std::string> HouseAdsTest::Lines() const {
    std::vector<std::string> out;
    const auto& entries = log().Entries();
    for (size_t i = logMark_; i < entries.size(); ++i) out.push_back(entries[i].message);
    return out;
}

bool HouseAdsTest::Said(const std::string& text) const {
    for (const auto& line : Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void HouseAdsTest::Age(const std::string& link, double hours) const {
    // Hours may be fractional: 1.5 becomes 5400 seconds in the file clock's own ticks. That clock
    // also supplies the present time, as its epoch need not match the system clock's. The file
    // must exist.
    const auto age = std::chrono::duration_cast<fs::file_time_type::duration>(
        std::chrono::duration<double, std::ratio<3600>>(hours));
    fs::last_write_time(Cached(link), fs::file_time_type::clock::now() - age);
}

}  // namespace house_test
