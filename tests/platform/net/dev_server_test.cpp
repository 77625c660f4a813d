/*
 * Runs the development server that answers the game's project, advertising and region requests,
 * and checks its replies over HTTP. DevServerTest owns a server and a client: tests start the
 * server on a fixture directory, send requests through Post and Get, which wait for the answer,
 * and compare bodies with the texts in devserver::replies. Refusals arrive as successful HTTP
 * answers whose wording marks the error, so two helpers apply the game's own word tests to them.
 * Some tests write small fixtures of their own, and one runs the server as a separate process.
 */
#include "dev_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "fixture.h"
#include "local_http_server.h"
#include "platform/net/http_client.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Json = nlohmann::json;
using Fields = net::HttpClient::Fields;
namespace replies = devserver::replies;

// The packaged fixture must hold the same value for project 1001. Its length, 38, is what the
// masked log lines show.
const std::string kSignature = "RDUEL-DEV-7f3a9c2e41b84d06a5e1c9f0b2d7";

fs::path DefaultFixture() {
    return fs::path(RICOCHET_SOURCE_DIR) / "resources" / "devserver";
}

// Binary mode keeps the bytes as stored, which the byte-for-byte comparison of creatives needs. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
    // An ofstream does not create directories, so the parent has to exist first.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A newline at the end adds no empty line, so "a\nb" and "a\nb\n" both give two.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The tests the game applies to these replies: the kit's (lower-cased words, "failed" optional)
// and the mediation-id exchange's (case-sensitive).
bool KitSeesError(const std::string& reply, bool testFailed) {
    std::string lower = reply;
    // The cast matters for bytes above 127: std::tolower is undefined for negative values other
    // than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"sorry", "invalid", "mismatch"})
        if (lower.find(word) != std::string::npos) return true;
    // Optional because a valid placements reply names the placement LevelFailed, which this word
    // would match.
    return testFailed && lower.find("failed") != std::string::npos;
}
bool ExchangeSeesError(const std::string& reply) {
    return reply.find("Failed") != std::string::npos || reply.find("Invalid") != std::string::npos;
}

class TempDir {
  public:
    TempDir() {
        // The process id separates test processes that run side by side, and the counter separates
        // the directories of one process.
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("devserver-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error_code a failed removal is ignored instead of throwing from the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

class DevServerTest : public ::testing::Test {
  protected:
    void StartDefault() {
        // ASSERT leaves only this helper, so after a failed start the calling test records the
        // failure and carries on.
        ASSERT_TRUE(server_.Start(DefaultFixture().string())) << server_.LastError();
    }

    // Waits until the request has finished, so tests read as plain sequential calls. An error
    // status such as 404 comes back in the result and does not throw.
    net::HttpResult Post(const std::string& path, const Fields& fields) {
        auto request = client_.PostForm(server_.BaseUrl() + path, fields);
        client_.WaitForAll();
        return request->Result();
    }

    net::HttpResult Get(const std::string& path) {
        auto request = client_.Get(server_.BaseUrl() + path);
        client_.WaitForAll();
        return request->Result();
    }

    // Declared before the client so that the client, and its open connections, go first.
    devserver::DevServer server_;
    net::HttpClient client_;
};

// The four fields the project record endpoint asks for; without Version, for example, it answers
// that a field is missing.
Fields ProjectFields() {
    return {{"ProjectId", "1001"},
            {"Signature", kSignature},
            {"Version", "1.0"},
            {"Platform", "Google"}};
}

TEST_F(DevServerTest, DefaultFixtureLoadsWithoutWarningsAndIsFoundFromTheBuildTree) {
    StartDefault();
    EXPECT_TRUE(server_.Warnings().empty()) << ::testing::PrintToString(server_.Warnings());
    // canonical resolves links and dot parts, so two spellings of one directory compare equal. It
    // throws if either path does not exist.
    EXPECT_EQ(fs::canonical(devserver::DevServer::DefaultFixtureDir()),
              fs::canonical(DefaultFixture()));
    EXPECT_GT(server_.Port(), 0);
}

TEST_F(DevServerTest, RegisteredProjectGetsRecordPlacementsAndMediationIds) {
    StartDefault();

    const auto record = Post("/lumo/fetchproject.php", ProjectFields());
    ASSERT_TRUE(record.Succeeded()) << record.error;
    EXPECT_FALSE(KitSeesError(record.body, true)) << record.body;
    const Json fields = Json::parse(record.body);
    // Only the presence of these keys is checked, so the fixture's values may change;
    // ShowCrossPromo alone has to be true.
    for (const char* key :
         {"TestAds", "ShowAds", "ShowCrossPromo", "EnableLog", "CampaignType", "CampaignOverride"})
        EXPECT_TRUE(fields.contains(key)) << key;
    EXPECT_TRUE(fields["ShowCrossPromo"].get<bool>());

    const auto placements =
        Post("/lumo/fetchadplacements.php",
             {{"ProjectId", "1001"}, {"Signature", kSignature}, {"Platform", "Google"}});
    ASSERT_TRUE(placements.Succeeded()) << placements.error;
    EXPECT_FALSE(KitSeesError(placements.body, false)) << placements.body;
    // A multiset, so that a placement listed twice fails the comparison while the order does not
    // matter.
    std::multiset<std::string> names;
    const std::set<std::string> types = {"Network", "CrossPromo", "Both"};
    const Json placementList = Json::parse(placements.body);
    for (const auto& p : placementList.at("Data")) {
        names.insert(p.at("Placement").get<std::string>());
        EXPECT_TRUE(types.count(p.at("PlacementType").get<std::string>()));
        EXPECT_TRUE(p.at("Use").is_number_integer());
    }
    const std::multiset<std::string> everyPlacement = {
        "MainMenu",      "LevelSelection", "PlayerSelection",      "LoadingScreen", "PauseScreen",
        "LevelComplete", "LevelFailed",    "GamePlayInterstitial", "GamePlayVideo"};
    EXPECT_EQ(names, everyPlacement);

    const auto ids =
        Post("/al/fetchServerAdIds.php",
             {{"Signature", kSignature}, {"ProjectId", "1001"}, {"Platform", "Google"}});
    ASSERT_TRUE(ids.Succeeded()) << ids.error;
    EXPECT_FALSE(ExchangeSeesError(ids.body));
    // The body is two JSON documents, one to a line: banner sizes first, then the ad ids. The
    // count is asserted before either line is indexed.
    const auto lines = Lines(ids.body);
    ASSERT_EQ(lines.size(), 2u) << ids.body;
    // One matching row is enough for each flag; rows for other platforms or networks may stand
    // beside it.
    bool googleBanner = false, googleKey = false;
    const Json banners = Json::parse(lines[0]);
    const Json adIds = Json::parse(lines[1]);
    for (const auto& b : banners.at("Data"))
        googleBanner |= b.at("Platform") == "Google" && b.at("BannerSize").is_number_integer();
    for (const auto& id : adIds.at("Data"))
        googleKey |= id.at("Platform") == "Google" && id.at("Network") == "ISKey" &&
                     !id.at("AdKey").get<std::string>().empty();
    EXPECT_TRUE(googleBanner);
    EXPECT_TRUE(googleKey);

    const auto region = Get("/getconfig/pubvendors");
    ASSERT_TRUE(region.Succeeded()) << region.error;
    EXPECT_FALSE(Json::parse(region.body).at("is_request_in_eea_or_unknown").get<bool>());

    const auto probe = Get(devserver::DevServer::kProbePath);
    EXPECT_TRUE(probe.Succeeded()) << probe.error;
    // 204 is success without a body, the usual answer to a connectivity probe.
    EXPECT_EQ(probe.status, 204);
}

// Walks the whole cross-promotion path the way the house ads do and checks that every creative
// the catalogue names arrives byte for byte, with a type that matches its kind.
TEST_F(DevServerTest, CatalogueLinksEveryCreativeToAFileThatArrivesIntact) {
    StartDefault();
    // The requests form a chain: this list yields project ids, the ids go into a form that yields
    // link records, and each record's FileLink names a file to download.
    const auto list = Post("/orvoads/scripts/fetchcpproject.php", {{"ProjectId", "1001"},
                                                                   {"Signature", kSignature},
                                                                   {"Platform", "Google"},
                                                                   {"Brand", "Ambercrest"},
                                                                   {"Category", "Action"}});
    ASSERT_TRUE(list.Succeeded()) << list.error;
    EXPECT_FALSE(KitSeesError(list.body, true)) << list.body;
    const auto lines = Lines(list.body);
    ASSERT_EQ(lines.size(), 2u);
    std::vector<int> projects;
    const Json idList = Json::parse(lines[0]);
    const Json promoList = Json::parse(lines[1]);
    for (const auto& p : idList.at("Data")) projects.push_back(p.at("Id").get<int>());
    ASSERT_GE(projects.size(), 3u);
    // The second line carries promo texts by project. Every project on the first line must have at
    // least one.
    std::set<int> withPromo;
    for (const auto& t : promoList.at("Data")) withPromo.insert(t.at("Project").get<int>());
    for (int id : projects) EXPECT_TRUE(withPromo.count(id)) << id << " has no promo line";

    Fields form;
    // The form numbers its ids from 1: the ids 2001 and 2002 become ProjectId1=2001 and
    // ProjectId2=2002, with Count=2. The server refuses a gap in the numbers or a count that does
    // not fit.
    for (size_t i = 0; i < projects.size(); ++i)
        form.emplace_back("ProjectId" + std::to_string(i + 1), std::to_string(projects[i]));
    form.emplace_back("Signature", kSignature);
    form.emplace_back("Platform", "Google");
    form.emplace_back("Count", std::to_string(projects.size()));
    const auto links = Post("/orvoads/scripts/fetchcpadurl.php", form);
    ASSERT_TRUE(links.Succeeded()) << links.error;
    EXPECT_FALSE(KitSeesError(links.body, true)) << links.body;

    std::set<int> kinds;
    std::set<int> linked;
    const Json records = Json::parse(links.body);
    for (const auto& record : records.at("Data")) {
        const std::string link = record.at("FileLink");
        const int kind = record.at("AdType").get<int>();
        SCOPED_TRACE(link);
        linked.insert(record.at("Project").get<int>());
        kinds.insert(kind);
        EXPECT_FALSE(record.at("Name").get<std::string>().empty());
        // rfind from position 0 can match only at the start, so a result of 0 means the string
        // begins with the given prefix.
        EXPECT_EQ(record.at("DownloadLink").get<std::string>().rfind("https://", 0), 0u);
        // A link starts with its own project's folder, as in 2001/icon.png.
        EXPECT_EQ(link.rfind(std::to_string(record.at("Project").get<int>()) + "/", 0), 0u);

        const auto file = Get("/orvoads/ads/" + link);
        ASSERT_TRUE(file.Succeeded()) << file.error;
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print two binary files on a
        // mismatch.
        EXPECT_TRUE(file.body == ReadFile(DefaultFixture() / "ads" / link));
        // The type is read from the leading bytes and not from the file name. PNG and JPEG begin
        // with fixed signatures; an MP4 has "ftyp" at offset 4, after a four-byte box length.
        const bool png = file.body.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
        const bool jpeg = file.body.rfind("\xff\xd8\xff", 0) == 0;
        const bool mp4 = file.body.size() > 12 && file.body.compare(4, 4, "ftyp") == 0;
        // Kinds 1 and 2 have to be pictures; the other kinds in the catalogue, 4 and 7, have to be
        // MP4 video.
        if (kind == 1 || kind == 2) {
            EXPECT_TRUE(png || jpeg);
        } else {
            EXPECT_TRUE(mp4);
        }
    }
    // Equal sets mean that no requested project was left without a creative and none turned up
    // unasked.
    EXPECT_EQ(linked, std::set<int>(projects.begin(), projects.end()));
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 4, 7}));  // every kind the house ads download
}

TEST_F(DevServerTest, WrongFieldsGetErrorWordsTheGameRecognises) {
    StartDefault();
    const std::string projectPath = "/lumo/fetchproject.php";
    const std::string placementPath = "/lumo/fetchadplacements.php";
    const std::string idsPath = "/al/fetchServerAdIds.php";
    const std::string listPath = "/orvoads/scripts/fetchcpproject.php";
    const std::string linksPath = "/orvoads/scripts/fetchcpadurl.php";
    auto listFields = [](std::string brand, std::string category, std::string signature) {
        return Fields{{"ProjectId", "1001"},
                      {"Signature", std::move(signature)},
                      {"Platform", "Google"},
                      {"Brand", std::move(brand)},
                      {"Category", std::move(category)}};
    };
    struct Case {
        std::string path;
        Fields fields;
        std::string reply;
    };
    // The reply is this text followed by the name of the field, which the rows append.
    const std::string missing(replies::kMissingField);
    // Each row spoils one field and leaves the others valid, so the reply shows which check
    // refused it. Values are compared exactly: a trailing space in the id or a lower-case brand is
    // a mismatch. Two ids with a Count of 3 do not fit the count, while ids numbered 1 and 3 with
    // a Count of 2 fit it and are then missing ProjectId2.
    const Case cases[] = {
        {projectPath,
         {{"ProjectId", "1001"},
          {"Signature", kSignature + "x"},
          {"Version", "1"},
          {"Platform", "Google"}},
         std::string(replies::kInvalidSignature)},
        {projectPath,
         {{"ProjectId", "1002"},
          {"Signature", kSignature},
          {"Version", "1"},
          {"Platform", "Google"}},
         std::string(replies::kProjectMismatch)},
        {projectPath,
         {{"ProjectId", "1001 "},
          {"Signature", kSignature},
          {"Version", "1"},
          {"Platform", "Google"}},
         std::string(replies::kProjectMismatch)},
        {projectPath,
         {{"ProjectId", "1001"}, {"Signature", kSignature}, {"Version", "1"}, {"Platform", "UDP"}},
         std::string(replies::kPlatformMismatch)},
        {projectPath,
         {{"ProjectId", "1001"}, {"Signature", kSignature}, {"Platform", "Google"}},
         missing + "Version"},
        {placementPath,
         {{"ProjectId", "1001"}, {"Signature", ""}, {"Platform", "Google"}},
         std::string(replies::kInvalidSignature)},
        {placementPath,
         {{"ProjectId", "1001"}, {"Signature", kSignature}, {"Platform", "Apple"}},
         std::string(replies::kPlatformMismatch)},
        {idsPath,
         {{"Signature", kSignature.substr(1)}, {"ProjectId", "1001"}, {"Platform", "Google"}},
         std::string(replies::kInvalidSignature)},
        {idsPath,
         {{"Signature", kSignature}, {"ProjectId", "-1"}, {"Platform", "Google"}},
         std::string(replies::kProjectMismatch)},
        {listPath, listFields("Ambercrest", "Action", "nope"),
         std::string(replies::kInvalidSignature)},
        {listPath, listFields("ambercrest", "Action", kSignature),
         std::string(replies::kInvalidBrand)},
        {listPath, listFields("Ambercrest", "Shooter", kSignature),
         std::string(replies::kInvalidCategory)},
        {linksPath,
         {{"ProjectId1", "2001"}, {"Signature", "nope"}, {"Platform", "Google"}, {"Count", "1"}},
         std::string(replies::kInvalidSignature)},
        {linksPath,
         {{"ProjectId1", "2001"},
          {"Signature", kSignature},
          {"Platform", "Amazon"},
          {"Count", "1"}},
         std::string(replies::kPlatformMismatch)},
        {linksPath,
         {{"ProjectId1", "2001"},
          {"ProjectId2", "2002"},
          {"Signature", kSignature},
          {"Platform", "Google"},
          {"Count", "3"}},
         std::string(replies::kCountMismatch)},
        {linksPath,
         {{"ProjectId1", "2001"},
          {"ProjectId3", "2002"},
          {"Signature", kSignature},
          {"Platform", "Google"},
          {"Count", "2"}},
         missing + "ProjectId2"},
        {linksPath,
         {{"ProjectId1", "2001"}, {"Signature", kSignature}, {"Platform", "Google"}},
         missing + "Count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.reply);
        const auto result = Post(c.path, c.fields);
        ASSERT_TRUE(result.Succeeded()) << result.error;  // refusals are answers, not HTTP errors
        EXPECT_EQ(result.body, c.reply);
        // Each endpoint's caller applies its own test; the reply must trip it.
        if (c.path == idsPath) {
            EXPECT_TRUE(ExchangeSeesError(result.body));
        } else {
            // The second argument is false for the placements endpoint alone, so its refusals must
            // be recognisable without the word "failed".
            EXPECT_TRUE(KitSeesError(result.body, c.path != placementPath));
        }
    }

    // Uses httplib directly to send a JSON body, which the fixture's form-posting helper cannot
    // do.
    httplib::Client raw("127.0.0.1", server_.Port());
    const auto json =
        raw.Post("/lumo/fetchproject.php", R"({"ProjectId":1001})", "application/json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->body, replies::kNotAForm);
    // Unlike a refused field, an unknown path does give an HTTP error status.
    EXPECT_EQ(Post("/lumo/nothing.php", ProjectFields()).status, 404);
}

TEST_F(DevServerTest, CreativePathsCannotLeaveTheFixture) {
    TempDir dir;
    // Works on a copy, since the test plants a link and a folder among the creatives.
    fs::copy(DefaultFixture(), dir.path() / "fixture", fs::copy_options::recursive);
    const fs::path fixture = dir.path() / "fixture";
    // Lies beside the fixture, one level above its root. The link below has an ordinary path
    // inside ads, so a check of the path's text alone would let it through.
    WriteFile(dir.path() / "secret.txt", "top secret");
    fs::create_symlink(dir.path() / "secret.txt", fixture / "ads" / "2001" / "leak.txt");
    fs::create_directories(fixture / "ads" / "2001" / "folder");
    ASSERT_TRUE(server_.Start(fixture.string())) << server_.LastError();

    // The rows climb with plain dots, with encoded dots, with encoded slashes and with
    // backslashes, then try absolute paths, the planted link, a folder and an empty name. The row
    // with "./" would stay inside the fixture and is refused all the same.
    const char* targets[] = {
        "/orvoads/ads/../projects.json",
        "/orvoads/ads/%2e%2e/projects.json",
        "/orvoads/ads/%2E%2E/%2E%2E/secret.txt",
        "/orvoads/ads/2001/../../secret.txt",
        "/orvoads/ads/2001/%2e%2e/%2e%2e/secret.txt",
        "/orvoads/ads/2001/..%2f..%2fsecret.txt",
        "/orvoads/ads/2001\\..\\..\\secret.txt",
        "/orvoads/ads/2001%5c..%5c..%5csecret.txt",
        "/orvoads/ads//etc/passwd",
        "/orvoads/ads/%2fetc%2fpasswd",
        "/orvoads/ads/2001/leak.txt",
        "/orvoads/ads/2001/folder",
        "/orvoads/ads/2001/./icon.png",
        "/orvoads/ads/",
    };
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        std::string response;
        EXPECT_EQ(nettest::RawGet(server_.Port(), target, &response), 404);
        // The three searches match the files the targets aim at: the planted text, the system's
        // password file and projects.json, whose entries have a Signature key.
        EXPECT_EQ(response.find("top secret"), std::string::npos);
        EXPECT_EQ(response.find("root:"), std::string::npos);
        EXPECT_EQ(response.find("Signature"), std::string::npos);
    }
    // An ordinary creative still arrives, so the 404s above do not come from a server that refuses
    // everything.
    EXPECT_EQ(nettest::RawGet(server_.Port(), "/orvoads/ads/2001/icon.png"), 200);
}

TEST_F(DevServerTest, RequestLogKeepsFieldOrderAndMasksTheSignature) {
    std::vector<std::string> sunk;
    std::mutex sunkMutex;
    // Set before the start so that no request is missed. The server answers while this thread
    // waits in Post or Get, so the sink runs on another thread and takes the lock.
    server_.SetLogSink([&](const std::string& line) {
        std::lock_guard lock(sunkMutex);
        sunk.push_back(line);
    });
    StartDefault();
    // Sent in an order no sorting would produce.
    Post("/lumo/fetchproject.php", {{"Version", "1.0 beta"},
                                    {"Signature", kSignature},
                                    {"ProjectId", "1001"},
                                    {"Platform", "Google"}});
    Post("/al/fetchServerAdIds.php",
         {{"Signature", "short"}, {"ProjectId", "1001"}, {"Platform", "Google"}});
    Get("/orvoads/ads/2004/icon.png");
    // However a client spells the secret fields, and wherever it puts them.
    Post("/lumo/fetchproject.php", {{"Signature ", kSignature},
                                    {" SIGNATURE", kSignature},
                                    {"app_key", "k-123456789"},
                                    {"AppKey", "k-123456789"},
                                    {"ProjectId", "1001"}});
    // Query parameters must be masked like form fields. In the request after this one, %0a and %0d
    // stand for line breaks, which have to reach the log as escapes so that one request stays one
    // line.
    Get("/generate_204?Signature=" + kSignature + "&ProjectId=1001&sdkKey=k-123456789");
    Get("/generate_204%0aforged?x=%0d%0aforged");

    const auto log = server_.RequestLog();
    // One line for each of the six requests above, in the order they were sent; asserted before
    // the lines are indexed.
    ASSERT_EQ(log.size(), 6u);
    // A masked value shows only its length, here 38, while other fields appear in full and in the
    // order sent. The match is a prefix and stops before the reply's size, so editing the fixture
    // does not break it.
    EXPECT_EQ(log[0].rfind("POST /lumo/fetchproject.php Version=1.0 beta Signature=<38 chars> "
                           "ProjectId=1001 Platform=Google -> 200 (",
                           0),
              0u)
        << log[0];
    EXPECT_EQ(log[1].rfind("POST /al/fetchServerAdIds.php Signature=<5 chars> ProjectId=1001 "
                           "Platform=Google -> 200 (" +
                               std::to_string(replies::kInvalidSignature.size()) + " bytes)",
                           0),
              0u)
        << log[1];
    EXPECT_EQ(log[2].rfind("GET /orvoads/ads/2004/icon.png -> 200 (", 0), 0u) << log[2];
    EXPECT_EQ(log[3].rfind("POST /lumo/fetchproject.php Signature =<38 chars>  SIGNATURE=<38 "
                           "chars> app_key=<11 chars> AppKey=<11 chars> ProjectId=1001 -> ",
                           0),
              0u)
        << log[3];
    EXPECT_EQ(log[4].rfind("GET /generate_204?Signature=<38 chars>&ProjectId=1001&sdkKey=<11 "
                           "chars> -> 204 (",
                           0),
              0u)
        << log[4];
    // The decoded line break makes this a different path from the probe's, hence 404 and not 204.
    EXPECT_EQ(log[5].rfind("GET /generate_204\\x0aforged?x=\\x0d\\x0aforged -> 404", 0), 0u)
        << log[5];
    for (const auto& line : log) {
        // Looks for the value without its first 10 characters, so a line that masked only the
        // beginning would fail too.
        EXPECT_EQ(line.find(kSignature.substr(10)), std::string::npos) << line;
        EXPECT_EQ(line.find("123456789"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    std::lock_guard lock(sunkMutex);
    // The sink must have received the same lines as the stored log, in the same order.
    EXPECT_EQ(sunk, log);

    server_.ClearRequestLog();
    EXPECT_TRUE(server_.RequestLog().empty());
}

// A fixture written for the test: one project, optional catalogue and region.
struct SmallFixture {
    // Deleted together with this object, so keep the fixture in scope while the server reads from
    // it.
    TempDir dir;

    // projectExtras is pasted into the project's object after Record, so it has to begin with a
    // comma, as in ,"CrossPromo":[8]. Without a catalogue or region text the file is not written
    // at all, which is how a test gets a fixture that lacks it.
    explicit SmallFixture(const std::string& projectExtras, const std::string& catalogue = "",
                          const std::string& region = "") {
        WriteFile(dir.path() / "projects.json",
                  R"({"Projects":[{"ProjectId":7,"Signature":")" + kSignature +
                      R"(","Platforms":["Google","UDP"],"Record":{"ShowAds":false})" +
                      projectExtras + "}]}");
        if (!catalogue.empty()) WriteFile(dir.path() / "crosspromo.json", catalogue);
        if (!region.empty()) WriteFile(dir.path() / "region.json", region);
    }
    std::string Path() const { return dir.path().string(); }
};

TEST_F(DevServerTest, FixtureDecidesWhatIsConfigured) {
    SmallFixture fixture(R"(,"CrossPromo":[7,8])",
                         R"({"Projects":[{"Id":8,"Name":"Eight","Creatives":[]},
                                         {"Id":7,"Name":"Self","Creatives":[]}]})",
                         "{\"is_request_in_eea_or_unknown\": true}\n");
    ASSERT_TRUE(server_.Start(fixture.Path())) << server_.LastError();
    // The platform UDP is refused for the packaged project 1001 but accepted here, because this
    // project's Platforms list includes it.
    const Fields id = {{"ProjectId", "7"}, {"Signature", kSignature}, {"Platform", "UDP"}};

    // Missing mediation data has a reply text of its own, while missing placements on the next
    // line are an ordinary empty list.
    EXPECT_EQ(Post("/al/fetchServerAdIds.php", id).body, replies::kNoMediationData);
    EXPECT_EQ(Post("/lumo/fetchadplacements.php", id).body, R"({"Data":[]})");
    Fields record = id;
    record.emplace_back("Version", "");
    EXPECT_EQ(Post("/lumo/fetchproject.php", record).body, R"({"ShowAds":false})");
    // The region file is sent as it stands, including its space and final newline.
    EXPECT_EQ(Get("/getconfig/pubvendors").body, "{\"is_request_in_eea_or_unknown\": true}\n");

    // A project never promotes itself, and a project without promo lines sends an empty list.
    Fields list = id;
    list.emplace_back("Brand", "Greymoor");
    list.emplace_back("Category", "Word");
    // CrossPromo names 7 and 8. Project 7 is the one asking, so only 8 is listed, and 8 has no
    // promo texts, which leaves the second list empty.
    EXPECT_EQ(Post("/orvoads/scripts/fetchcpproject.php", list).body,
              "{\"Data\":[{\"Id\":8}]}\n{\"Data\":[]}");
    // A count of 0 without any ids is consistent, so it gets an empty list and not a count
    // mismatch.
    EXPECT_EQ(Post("/orvoads/scripts/fetchcpadurl.php",
                   {{"Signature", kSignature}, {"Platform", "Google"}, {"Count", "0"}})
                  .body,
              R"({"Data":[]})");
}

TEST_F(DevServerTest, ProjectWithoutPromotionSaysSo) {
    // Without a CrossPromo key the reply is a text of its own, unlike the empty lists sent when
    // promotion is configured.
    SmallFixture fixture("");
    ASSERT_TRUE(server_.Start(fixture.Path())) << server_.LastError();
    const auto reply = Post("/orvoads/scripts/fetchcpproject.php", {{"ProjectId", "7"},
                                                                    {"Signature", kSignature},
                                                                    {"Platform", "Google"},
                                                                    {"Brand", "Silverfen"},
                                                                    {"Category", "Puzzle"}});
    EXPECT_EQ(reply.body, replies::kNoPromotion);
}

TEST_F(DevServerTest, BrokenFixturesAreRefusedWithTheFileNamed) {
    // file is the name that LastError has to mention. The last row's projects file is valid, so
    // its failure comes from the catalogue.
    struct Case {
        const char* what;
        std::string projects;
        std::string catalogue;
        const char* file;
    } cases[] = {
        {"no projects file", "", "", "projects.json"},
        {"not JSON", "{\"Projects\": [", "", "projects.json"},
        {"id of the wrong type",
         R"({"Projects":[{"ProjectId":"7","Signature":"s","Platforms":[]}]})", "", "projects.json"},
        {"unknown platform",
         R"({"Projects":[{"ProjectId":7,"Signature":"s","Platforms":["Windows"]}]})", "",
         "projects.json"},
        {"catalogue without names", R"({"Projects":[]})", R"({"Projects":[{"Id":1}]})",
         "crosspromo.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so that no file from an earlier row can hide the fault
        // under test.
        TempDir dir;
        if (!c.projects.empty()) WriteFile(dir.path() / "projects.json", c.projects);
        if (!c.catalogue.empty()) WriteFile(dir.path() / "crosspromo.json", c.catalogue);
        // The same server object is tried with every broken fixture, and each refusal has to leave
        // it stopped.
        EXPECT_FALSE(server_.Start(dir.path().string()));
        EXPECT_NE(server_.LastError().find(c.file), std::string::npos) << server_.LastError();
        EXPECT_FALSE(server_.IsRunning());
    }
}

TEST_F(DevServerTest, SoftFixtureProblemsBecomeWarnings) {
    // Project 7 promotes project 8, so links are expected below 8/. The last row has a harmless
    // promo text, but its "Failed" is a word the game takes for an error, which would spoil the
    // whole list reply.
    struct Case {
        const char* what;
        std::string creatives;
        std::string promo;
        const char* warning;
    } cases[] = {
        {"missing file", R"([{"AdType":1,"FileLink":"8/icon.png"}])", "Fine", "is missing"},
        {"climbing link", R"([{"AdType":1,"FileLink":"8/../../x.png"}])", "Fine", "unsafe link"},
        {"absolute link", R"([{"AdType":1,"FileLink":"/etc/x.png"}])", "Fine", "unsafe link"},
        {"other project's folder", R"([{"AdType":1,"FileLink":"9/icon.png"}])", "Fine",
         "outside the project's folder"},
        {"kind the game ignores", R"([{"AdType":3,"FileLink":""}])", "Fine", "ignored"},
        {"error word in a promo line", "[]", "Loading Failed? Never!", "error reply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmallFixture fixture(R"(,"CrossPromo":[8])",
                             R"({"Projects":[{"Id":8,"Name":"Eight","PromoMessages":[")" + c.promo +
                                 R"("],"Creatives":)" + c.creatives + "}]}");
        // These problems must not stop the server: the start succeeds and the problem shows up
        // only among the warnings.
        ASSERT_TRUE(server_.Start(fixture.Path())) << server_.LastError();
        const auto warnings = server_.Warnings();
        // Looks for one matching warning and allows others beside it.
        EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
            return w.find(c.warning) != std::string::npos;
        })) << ::testing::PrintToString(warnings);
        // Stopped so that the next case can start the same server on its own directory.
        server_.Stop();
    }
}

TEST_F(DevServerTest, DelayHoldsEveryAnswerBack) {
    server_.SetDelay(250ms);
    StartDefault();
    const auto start = std::chrono::steady_clock::now();
    const auto probe = Get(devserver::DevServer::kProbePath);
    EXPECT_EQ(probe.status, 204);
    // Allows 10 ms less than the delay for timer granularity. steady_clock is used because changes
    // to the system time do not affect it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 240ms);
}

// Reads one line from `fd`, waiting at most `limit`.
std::string ReadLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    // At the deadline or at end of file the text read so far is returned without a mark, so
    // callers have to check its content.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        // Waiting in slices of 50 ms lets the loop notice the deadline while the pipe is silent.
        // Reading single bytes leaves everything after the newline in the pipe for the next call.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char c = 0;
        if (::read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return line;
}

TEST(DevServerExecutable, PrintsItsAddressLogsMaskedAndStopsOnSigterm) {
    const std::string exe = std::string(RICOCHET_BINARY_DIR) + "/ricochet-devserver";
    ASSERT_TRUE(fs::exists(exe)) << exe;
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; the child has no use for the read
    // end and closes it.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string fixtures = DefaultFixture().string();
    // Port 0 lets the system choose a free port, so the test has to learn it from the line the
    // server prints. posix_spawn needs the closing nullptr.
    const char* argv[] = {exe.c_str(), "--port", "0", "--fixtures", fixtures.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(
        ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, const_cast<char**>(argv), environ), 0);
    // The spawn is done with the actions. The parent's write end is closed next, because while it
    // stays open a read cannot see end of file after the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    // Reading the address also waits for the server to come up, for at most 5 seconds.
    const std::string first = ReadLine(out[0], 5s);
    const std::string prefix = "devserver: listening on http://127.0.0.1:";
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    // Cuts off the words before the URL, which leaves a base to which request paths can be
    // appended.
    const std::string base = first.substr(std::string("devserver: listening on ").size());
    EXPECT_GT(std::stoi(first.substr(prefix.size())), 0);

    {
        // Lives in its own block so that the client and its connections are gone before the server
        // is told to stop.
        net::HttpClient client;
        auto post = client.PostForm(base + "/lumo/fetchproject.php", ProjectFields());
        client.WaitForAll();
        EXPECT_TRUE(post->Result().Succeeded()) << post->Result().error;
        EXPECT_FALSE(KitSeesError(post->Result().body, true)) << post->Result().body;
    }
    std::string logged;
    // Skips any other output until the request's line appears, giving up after ten reads of up to
    // 2 seconds each.
    for (int i = 0; i < 10 && logged.find("fetchproject") == std::string::npos; ++i)
        logged = ReadLine(out[0], 2s);
    EXPECT_NE(logged.find("Signature=<38 chars>"), std::string::npos) << logged;
    EXPECT_EQ(logged.find(kSignature), std::string::npos);

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // True only if the process ended by itself: with SIGTERM's default action it would be reported
    // as killed by a signal, so the server has to handle it and return 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(out[0]);
}

TEST_F(DevServerTest, RegionQueryOverridesTheFixtureAnswer) {
    ASSERT_TRUE(server_.Start(devserver::DevServer::DefaultFixtureDir())) << server_.LastError();
    const std::string fixtureAnswer = Get("/getconfig/pubvendors").body;
    struct Case {
        const char* query;
        std::string body;
    };
    // Only 1 and 0 override the answer; a value such as "yes" is ignored and the fixture's text is
    // served.
    const Case cases[] = {
        {"?eea=1", R"({"is_request_in_eea_or_unknown":true})"},
        {"?eea=0", R"({"is_request_in_eea_or_unknown":false})"},
        {"?eea=yes", fixtureAnswer},
        {"", fixtureAnswer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(std::string("/getconfig/pubvendors") + c.query).body, c.body) << c.query;
}

// The packaged fixture's projects for the mediation start's failures: one registered without
// mediation data, one registered under another account, whose signature the game lacks.
TEST_F(DevServerTest, FixtureHoldsProjectsForTheMediationFailures) {
    StartDefault();
    const std::string other = "RDUEL-OTHER-3b8e61d0f2a94c7e9d15a0c4e6f2";
    const std::string invalid(replies::kInvalidSignature);
    struct Case {
        const char* project;
        std::string signature;
        std::string record;  // "" when the record must be served
        std::string ids;     // "" when the ids must be served
    };
    // The first project gets its record but no ids. The second is refused on every endpoint with
    // the game's signature and served with its own, which shows that the signature alone makes the
    // difference.
    const Case cases[] = {
        {"1020", kSignature, "", std::string(replies::kNoMediationData)},
        {"1030", kSignature, invalid, invalid},
        {"1030", other, "", ""},
    };
    for (const Case& c : cases) {
        // Eleven characters are enough to tell the two signatures apart in the trace.
        SCOPED_TRACE(std::string(c.project) + " " + c.signature.substr(0, 11));
        const Fields ids = {
            {"Signature", c.signature}, {"ProjectId", c.project}, {"Platform", "Google"}};
        const Fields record = {{"ProjectId", c.project},
                               {"Signature", c.signature},
                               {"Version", "1.0.0"},
                               {"Platform", "Google"}};
        const auto recordReply = Post("/lumo/fetchproject.php", record).body;
        const auto placements =
            Post("/lumo/fetchadplacements.php",
                 {{"ProjectId", c.project}, {"Signature", c.signature}, {"Platform", "Google"}})
                .body;
        const auto idsReply = Post("/al/fetchServerAdIds.php", ids).body;
        // Placements follow the record: they are served when it is served and refused with the
        // same text when it is not.
        if (c.record.empty()) {
            EXPECT_FALSE(KitSeesError(recordReply, true)) << recordReply;
            EXPECT_FALSE(KitSeesError(placements, false)) << placements;
        } else {
            EXPECT_EQ(recordReply, c.record);
            EXPECT_EQ(placements, c.record);
        }
        if (c.ids.empty()) {
            EXPECT_FALSE(ExchangeSeesError(idsReply)) << idsReply;
            EXPECT_EQ(Lines(idsReply).size(), 2u) << idsReply;
        } else {
            EXPECT_EQ(idsReply, c.ids);
        }
    }
}

// The game cannot add "?eea=" to the endpoint it is given; the server's setting answers it, and
// an explicit query still wins.
TEST_F(DevServerTest, RegionSettingAnswersRequestsWithoutAQuery) {
    using Region = devserver::DevServer::Region;
    const std::string in = R"({"is_request_in_eea_or_unknown":true})";
    const std::string out = R"({"is_request_in_eea_or_unknown":false})";
    const std::string fixture = ReadFile(DefaultFixture() / "region.json");
    struct Case {
        Region region;
        const char* query;
        std::string body;
    };
    // The order of precedence is query, then setting, then fixture: with the setting InEea a plain
    // request answers true, while "?eea=0" still answers false.
    const Case cases[] = {
        {Region::InEea, "", in},        {Region::InEea, "?eea=0", out},
        {Region::OutsideEea, "", out},  {Region::OutsideEea, "?eea=1", in},
        {Region::Fixture, "", fixture},
    };
    StartDefault();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.region)) + c.query);
        // Changed while the server is running, so the setting has to apply to the next request
        // without a restart.
        server_.SetRegion(c.region);
        EXPECT_EQ(Get(std::string("/getconfig/pubvendors") + c.query).body, c.body);
    }
}

}  // namespace
