/*
 * Runs the startup component against a local HTTP server and follows it through its chain:
 * connection probe, project record, start of the ads, placements. The fixture prepares a good
 * reply for each request; a test replaces one reply or setting and then calls Run(). Failures are
 * not returned to a caller, so the tests read them from the log, from the requests the server
 * received and from settings that stayed as they were. The server settings are shared by the whole
 * process and are reset before and after each test.
 */
#include "kit/settings/server_settings.h"
#include "kit/startup/lumo_initializer.h"
#include "platform/net/http_client.h"
#include "support/kit_fixture.h"
#include "support/local_server.h"
#include "support/raw_reply_server.h"

using namespace Quillmark::Lumora;
using Generic::Lumo_Initializer;
using Quillmark::Shared::PlacementNames;
using Quillmark::Shared::PlacementTypes;
using Quillmark::Shared::Platforms;
using Settings::LumoSettings;
using Settings::ServerSettings;
using testing_support::LocalServer;

namespace {

constexpr const char* kProject = "/lumo/fetchproject.php";
constexpr const char* kPlacements = "/lumo/fetchadplacements.php";
// The two entries differ in type and in use, so fields mixed up between entries would show. "Use"
// is sent as 1 or 0 and read as a boolean.
constexpr const char* kGoodPlacements =
    R"({"Data":[{"Placement":"LevelFailed","PlacementType":"Network","Use":1},)"
    R"({"Placement":"MainMenu","PlacementType":"CrossPromo","Use":0}]})";
// Stops before the project number, so a test can look for the bare text to prove the line absent,
// or append "1001 - Platform: Google" to check it in full.
constexpr const char* kFetched = "Project record fetched from server for Project ID: ";
constexpr const char* kPlacementsFetched =
    "Project ad placements fetched from server for Project ID: ";

class InitializerTest : public testing_support::KitTest {
  protected:
    // The reset comes first so that the address is set on a fresh instance.
    InitializerTest() {
        ServerSettings::ResetInstance();
        ServerSettings::UseServer(server.BaseUrl());
        // The tests step a fixed number of frames; without waiting for replies, the outcome would
        // depend on how fast the server answers.
        net::HttpClient::Instance().SetWaitForReplies(true);
        server.Set("/generate_204", {200, "ok"});
        server.Set(
            kProject,
            {200, R"({"TestAds":true,"ShowAds":true,"ShowCrossPromo":true,"EnableLog":true})"});
        server.Set(kPlacements, {200, kGoodPlacements});
    }
    // The address belongs to a server that dies with this fixture, so the next test must not
    // inherit it.
    ~InitializerTest() override { ServerSettings::ResetInstance(); }

    // The packaged settings with a few values a case may change before the run starts.
    LumoSettings& Settings() { return LumoSettings::Instance(); }
    // Settings and replies have to be in place before this call. Ten frames are enough for the
    // whole chain; tests that want to stop partway pass fewer.
    void Run(int frames = 10) {
        engine::GameObject::Create("Initializer")->AddComponent<Lumo_Initializer>();
        Step(frames);
    }
    // Constructed before the constructor body, which needs its address, and destroyed after the
    // destructor body has reset the settings.
    LocalServer server;
};

// The bodies are compared as whole strings, so the order of the form fields counts too. The
// placements form carries no version.
TEST_F(InitializerTest, FetchesRecordThenPlacementsWithFieldsInOrder) {
    Run();
    auto project = server.RequestsTo(kProject);
    auto placements = server.RequestsTo(kPlacements);
    ASSERT_EQ(project.size(), 1u);
    ASSERT_EQ(placements.size(), 1u);
    const std::string sig = Settings().UserSignature;
    EXPECT_EQ(project[0].body,
              "ProjectId=1001&Signature=" + sig + "&Version=1.0.0&Platform=Google");
    EXPECT_EQ(placements[0].body, "ProjectId=1001&Signature=" + sig + "&Platform=Google");
    // Requests() keeps arrival order across paths, which RequestsTo() cannot show. The probe has
    // to come first and the placements last.
    auto all = server.Requests();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0].path, "/generate_204");
    EXPECT_EQ(all[1].path, kProject);
    EXPECT_EQ(all[2].path, kPlacements);

    EXPECT_TRUE(
        log().Contains("Lumora: Internet connection is available. Initializing the framework !"));
    EXPECT_TRUE(log().Contains(std::string("Lumora: ") + kFetched + "1001 - Platform: Google"));
    EXPECT_TRUE(
        log().Contains(std::string("Lumora: ") + kPlacementsFetched + "1001 - Platform: Google"));
    // No mediation controller exists in this test, so this complaint is the trace that the ads
    // were started. Other tests look for its absence.
    EXPECT_TRUE(log().Contains("Coinwright: No mediation controller is available"));
    EXPECT_FALSE(log().Contains(sig));  // the signature never reaches the log

    EXPECT_TRUE(Settings().EnableTestAds && Settings().EnableCrossPromo);
    // Nine packaged placements become two: the fetched list replaces them and is not merged. The
    // assertion also guards the indexing below.
    ASSERT_EQ(Settings().AdPlacement->size(), 2u);
    const auto& first = (*Settings().AdPlacement)[0];
    EXPECT_TRUE(first.Use);
    EXPECT_EQ(first.PlacementName, PlacementNames::LevelFailed);
    EXPECT_EQ((*Settings().AdPlacement)[1].PlacementType, PlacementTypes::CrossPromo);
    // An entry that is switched off stays in the list with its flag cleared; it is not dropped.
    EXPECT_FALSE((*Settings().AdPlacement)[1].Use);
}

TEST_F(InitializerTest, ProbeRetriesEveryMinuteOfRealTimeUntilItSucceeds) {
    server.Set("/generate_204", {503, "down"});
    // At this scale a minute of game time would take 6000 real seconds, so a retry within 61
    // seconds can only come from the real clock.
    engine::Time::SetTimeScale(0.01f);  // real time, not game time
    Run(4);
    EXPECT_EQ(server.RequestsTo("/generate_204").size(), 1u);
    EXPECT_TRUE(
        log().Contains("Could not connect to server. Please check your internet connection. "
                       "Trying again after 1 minute."));
    // Still inside the minute, so there is one probe and no record request. The two seconds
    // stepped later carry the clock to 61, past the retry.
    StepSeconds(59);
    EXPECT_EQ(server.RequestsTo("/generate_204").size(), 1u);
    EXPECT_TRUE(server.RequestsTo(kProject).empty());
    // Swapped between the two attempts, so that the second probe succeeds and the record request
    // follows it.
    server.Set("/generate_204", {200, "ok"});
    StepSeconds(2);
    EXPECT_EQ(server.RequestsTo("/generate_204").size(), 2u);
    EXPECT_EQ(server.RequestsTo(kProject).size(), 1u);
}

struct RecordCase {
    const char* name;
    LocalServer::Reply reply;
    const char* logged;  // expected line; the record is not applied and placements not fetched
};

// Each case replaces only the project reply. The probe still succeeds, so whatever fails does so
// at the record.
class ProjectRecordFailureTest : public InitializerTest,
                                 public testing::WithParamInterface<RecordCase> {};

TEST_P(ProjectRecordFailureTest, NothingIsAppliedAndNothingFollows) {
    server.Set(kProject, GetParam().reply);
    // Taken before the run, so the check does not depend on the value the packaged settings happen
    // to have.
    const bool adsBefore = Settings().EnableAdvertisements;
    Run();
    EXPECT_TRUE(log().Contains(GetParam().logged)) << GetParam().name;
    EXPECT_FALSE(log().Contains(kFetched));
    // The placements are requested only after a record was accepted, so an empty list here shows
    // that the chain stopped.
    EXPECT_TRUE(server.RequestsTo(kPlacements).empty());
    EXPECT_FALSE(log().Contains("No mediation controller"));  // ads not started
    EXPECT_EQ(Settings().EnableAdvertisements, adsBefore);
    EXPECT_EQ(Settings().AdPlacement->size(), 9u);  // the packaged placements stay
}

// There are three kinds of failure. Status 200 with a refusal in the text logs "not synced", and
// so does the valid JSON that contains "LevelFailed". A status of 500 is logged by its number.
// Anything else that cannot be mapped to a record logs "could not be read". The binary reply
// passes its length of 10 because it ends in two zero bytes, which would otherwise cut it short.
// The case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, ProjectRecordFailureTest,
    testing::Values(
        RecordCase{"sorry",
                   {200, "SORRY, no such project"},
                   "Project record not synced to server for Project ID: 1001 - Platform: Google"},
        RecordCase{"invalid", {200, "Invalid Signature"}, "Project record not synced"},
        RecordCase{"level_failed_name",
                   {200, R"({"ShowAds":true,"Note":"LevelFailed"})"},
                   "Project record not synced"},
        RecordCase{"http_error", {500, "oops"}, "Lumora: HTTP 500"},
        RecordCase{"not_json", {200, "<html>hello</html>"}, "could not be read"},
        RecordCase{"wrong_type", {200, R"({"ShowAds":"yes"})"}, "could not be read"},
        RecordCase{"array", {200, "[1,2]"}, "could not be read"},
        RecordCase{"truncated", {200, R"({"ShowAds":tr)"}, "could not be read"},
        RecordCase{"binary", {200, std::string("\x89PNG\r\n\x1a\n\0\0", 10)}, "could not be read"},
        RecordCase{"megabyte", {200, std::string(1 << 20, 'x')}, "could not be read"},
        RecordCase{"empty",
                   {200, ""},
                   "Lumora: The project record could not be read: the reply is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the base address changes. The probe does not use it and still succeeds, so the error falls
// on the record request.
TEST_F(InitializerTest, TransportErrorIsLoggedWithItsText) {
    ServerSettings::Instance().ServerBaseUrl = "http://127.0.0.1:1";  // nothing listens there
    Run();
    // Looks for the address only, since the rest of a transport error's text can differ between
    // systems.
    EXPECT_TRUE(log().Contains("Lumora: ") && log().Contains("127.0.0.1"));
    EXPECT_FALSE(log().Contains(kFetched));
}

TEST_F(InitializerTest, ARecordCutOffInsideItsHeadersIsLogged) {
    // The reply breaks off in the middle of a header, before the blank line that ends them. The
    // 200 already received does not make it a success.
    testing_support::RawReplyServer cut("HTTP/1.1 200 OK\r\nContent-Type: text/pla");
    ServerSettings::Instance().ServerBaseUrl = cut.BaseUrl();  // the probe still succeeds
    Run();
    // One connection means that the cut-off reply is not followed by a second attempt.
    EXPECT_EQ(cut.Connections(), 1);
    EXPECT_TRUE(log().Contains("Lumora: The reply ended inside its headers"));
    EXPECT_FALSE(log().Contains(kFetched));
    EXPECT_FALSE(log().Contains("No mediation controller"));
}

// Status 307 keeps the method and the body, so following it would pass the signature to the other
// server.
TEST_F(InitializerTest, TheFormIsNotSentOnToAnotherHost) {
    LocalServer elsewhere;
    elsewhere.Set(kProject, {200, R"({"EnableLog":true})"});
    server.Set(kProject, {307, "moved", 0, elsewhere.BaseUrl() + kProject});
    Run();
    // Checks all paths and not just the project's, so a request of any kind to the second server
    // fails the test.
    EXPECT_TRUE(elsewhere.Requests().empty());
    // The closing bracket directly after the base address shows that the log names the host
    // without the path.
    EXPECT_TRUE(
        log().Contains("Lumora: Redirect not followed: a form is never sent on to another host (" +
                       elsewhere.BaseUrl() + ")"));
    EXPECT_FALSE(log().Contains(kFetched));
}

// The server decides what it sends back; none of it may flood the log, break a line or carry
// the form's signature into it.
struct ServerTextCase {
    const char* name;
    const char* path;
    // A function and not a fixed text, because the signature is known only once the settings are
    // loaded.
    std::string (*reply)(const std::string& signature);
};

class ServerTextTest : public InitializerTest,
                       public testing::WithParamInterface<ServerTextCase> {};

TEST_P(ServerTextTest, ReachesTheLogOnlyAsAShortExcerpt) {
    const std::string sig = Settings().UserSignature;
    // The path selects the stage under test: the record, or the placements after a good record.
    server.Set(GetParam().path, {200, GetParam().reply(sig)});
    Run();
    EXPECT_TRUE(log().Contains("could not be read"));
    for (const auto& entry : log().Entries()) {
        // The limit holds for each entry of the run, so a reply of eight million characters may
        // add no more than a short excerpt.
        EXPECT_LE(entry.message.size(), 300u);
        // Searches for the tail of the signature, so a copy that lost its first ten characters is
        // found as well. This needs a signature longer than ten characters; a shorter one makes
        // substr() throw.
        EXPECT_EQ(entry.message.find(sig.substr(10)), std::string::npos) << entry.message;
        // Bytes below 0x20 are control characters such as line breaks and escapes. The cast
        // matters where char is signed: 0xC3 would be -61 there and fail the check although it is
        // ordinary text.
        for (const char ch : entry.message)
            EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << entry.message;
    }
}

// An unterminated JSON string: the parser's message quotes everything it read.
std::string EchoedForm(const std::string& sig) {
    // The opening quote is never closed, so the signature lies inside the text the parser
    // complains about.
    return "\"ProjectId=1001&Signature=" + sig + "&Version=1.0.0&Platform=Google&";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ServerTextTest,
    testing::Values(ServerTextCase{"echoed_form", kProject,
                                   [](const std::string& sig) { return EchoedForm(sig) + "\n"; }},
                    ServerTextCase{"echoed_form_8mb", kProject,
                                   [](const std::string& sig) {
                                       return EchoedForm(sig) + std::string(8'000'000, 'x');
                                   }},
                    ServerTextCase{"placement_name_8mb", kPlacements,
                                   [](const std::string&) {
                                       return R"({"Data":[{"Placement":")" +
                                              std::string(8'000'000, 'L') +
                                              R"(","PlacementType":"Network","Use":1}]})";
                                   }},
                    ServerTextCase{
                        "terminal_escapes", kPlacements,
                        [](const std::string&) {
                            return std::string(
                                R"({"Data":[{"Placement":"\u001b[2J\u001b[31mLobby\r\nLumora: )"
                                R"(forged","PlacementType":"Network","Use":1}]})");
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the in-memory log and a file sink, since hiding the signature in one of them would still
// leave it readable in the other.
TEST_F(InitializerTest, TheSignatureIsRedactedInEverySink) {
    const std::string sig = Settings().UserSignature;  // loading the settings registers it
    testing_support::TempDir dir;
    auto file = std::make_shared<engine::FileSink>((dir / "log.txt").string());
    engine::Log::AddSink(file);
    engine::Log::Error("echo: Signature=" + sig);
    engine::Log::RemoveSink(file);
    // Gives up the test's own reference after the log has dropped its one, so the file is closed
    // before it is read.
    file.reset();
    EXPECT_TRUE(log().Contains("echo: Signature=<redacted>"));
    EXPECT_FALSE(log().Contains(sig));
    EXPECT_EQ(testing_support::ReadText(dir / "log.txt"), "error: echo: Signature=<redacted>\n");
}

// The reply has no "ShowAds". Starting from false and ending at true shows that a missing field
// means on, not "leave as it is".
TEST_F(InitializerTest, ShowAdsFollowsTheServerAndDefaultsToOn) {
    Settings().EnableAdvertisements = false;
    server.Set(kProject, {200, R"({"EnableLog":true})"});
    Run();
    EXPECT_TRUE(Settings().EnableAdvertisements);
}

// The counterpart of the default: an explicit false is kept.
TEST_F(InitializerTest, ShowAdsFalseSwitchesAdsOff) {
    server.Set(kProject, {200, R"({"ShowAds":false,"EnableLog":true})"});
    Run();
    EXPECT_FALSE(Settings().EnableAdvertisements);
}

struct PlacementCase {
    const char* name;
    const char* body;
    const char* logged;
};

// A placement failure comes after the ads have started, so unlike a record failure it stops
// nothing that is already running.
class PlacementFailureTest : public InitializerTest,
                             public testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementFailureTest, PackagedPlacementsStay) {
    server.Set(kPlacements, {200, GetParam().body});
    Run();
    EXPECT_TRUE(log().Contains(kFetched));  // ads already running
    EXPECT_TRUE(log().Contains(GetParam().logged)) << GetParam().name;
    EXPECT_FALSE(log().Contains(kPlacementsFetched));
    EXPECT_EQ(Settings().AdPlacement->size(), 9u);
}

// Names are matched with their case, so "mainmenu" is as unknown as "Lobby", and the log must
// quote the offending word. The refusal text is recognised in capitals too. A reply without "Data"
// is an error, whereas an empty "Data" array is accepted.
INSTANTIATE_TEST_SUITE_P(
    Replies, PlacementFailureTest,
    testing::Values(
        PlacementCase{"mismatch", "Signature MISMATCH",
                      "Project ad placements were not synced to server for Project ID: 1001"},
        PlacementCase{"no_data", R"({"Other":[]})", "could not be read"},
        PlacementCase{"bad_json", R"({"Data":[)", "could not be read"},
        PlacementCase{"unknown_name",
                      R"({"Data":[{"Placement":"Lobby","PlacementType":"Network","Use":1}]})",
                      "Lobby"},
        PlacementCase{"name_case",
                      R"({"Data":[{"Placement":"mainmenu","PlacementType":"Network","Use":1}]})",
                      "mainmenu"},
        PlacementCase{"unknown_type",
                      R"({"Data":[{"Placement":"MainMenu","PlacementType":"Banner","Use":1}]})",
                      "Banner"},
        PlacementCase{"empty", "",
                      "Lumora: The ad placements could not be read: the reply is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty array is a valid answer: it removes the nine packaged placements, and a lookup by name
// then finds nothing.
TEST_F(InitializerTest, EmptyDataReplacesPlacementsWithAnEmptyList) {
    server.Set(kPlacements, {200, R"({"Data":[]})"});
    Run();
    EXPECT_TRUE(Settings().AdPlacement->empty());
    EXPECT_FALSE(LumoSettings::GetPlacementByName(PlacementNames::MainMenu));
}

// The platform in the settings goes into both forms and the log, while the shared platform is a
// separate value that the run leaves at Google.
TEST_F(InitializerTest, UdpBuildSendsUdpWhileTheSharedPlatformIsGoogle) {
    Settings().Platform = Platforms::UDP;
    Settings().ProjectData_UDP = std::make_shared<Settings::ProjectInfo>();
    Run();
    ASSERT_EQ(server.RequestsTo(kProject).size(), 1u);
    EXPECT_NE(server.RequestsTo(kProject)[0].body.find("&Platform=UDP"), std::string::npos);
    EXPECT_NE(server.RequestsTo(kPlacements)[0].body.find("&Platform=UDP"), std::string::npos);
    EXPECT_EQ(Quillmark::Shared::SharedUtils::Platform, Platforms::Google);
    EXPECT_TRUE(log().Contains("1001 - Platform: UDP"));
}

// The record switches logging on, but its own "fetched" line is still missing, so the switch takes
// effect after that line would be written. The placements line is the first of the three to
// appear.
TEST_F(InitializerTest, LogSwitchFollowsTheServerOnlyAfterTheRecordIsApplied) {
    Settings().EnableLogs = false;
    Run();
    EXPECT_FALSE(log().Contains("Internet connection is available"));
    EXPECT_FALSE(log().Contains(kFetched));
    EXPECT_TRUE(log().Contains(kPlacementsFetched));
}

// A project number of -1 ends the run before the record request, and with it the start of the ads.
TEST_F(InitializerTest, UnregisteredProjectSendsNothing) {
    Settings().ProjectID = -1;
    Run();
    EXPECT_TRUE(log().Contains("Project Id hasn't been assigned. Please sync this project !"));
    EXPECT_TRUE(server.RequestsTo(kProject).empty());
    EXPECT_FALSE(log().Contains("No mediation controller"));
}

TEST_F(InitializerTest, SurvivesSceneLoads) {
    engine::Engine::RegisterScene("Next", [] {});
    // One frame leaves the chain unfinished, so the scene changes in the middle of the run. The
    // new scene is empty: the component found afterwards is the one created here, and the
    // placements line shows that it carried on.
    Run(1);
    engine().LoadScene("Next");
    Step(10);
    EXPECT_NE(engine::FindObjectOfType<Lumo_Initializer>(), nullptr);
    EXPECT_TRUE(log().Contains(kPlacementsFetched));
}

}  // namespace
