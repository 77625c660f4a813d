// The analytics file: one JSON object a line in the data directory, appended run after run, with
// no key in it.
#include "platform/services/file_analytics.h"

#include <gmock/gmock.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "platform/services/analytics.h"
#include "support/engine_fixture.h"

using namespace engine;
using services::AdAction;
using services::AdEventType;
using services::FileAnalytics;
using services::ProgressionStatus;
using Json = nlohmann::ordered_json;

namespace {

// Reads the file back from disk instead of asking the service, so the tests see what was really
// written. Lines() parses it and Kinds() reduces it to the event names for checks of order.
class FileAnalyticsTest : public testing_support::EngineTest {
  protected:
    std::filesystem::path File() const { return dataDir() / FileAnalytics::kFileName; }
    // Looked up on each call, so that after NewEngine() the tests talk to the new engine's
    // service.
    services::Analytics& analytics() { return engine().services().Get<services::Analytics>(); }

    // Every line of the file, each parsed (a line that is not a JSON object fails the test).
    std::vector<Json> Lines() const {
        std::vector<Json> out;
        std::istringstream in(testing_support::ReadText(File()));
        for (std::string line; std::getline(in, line);) {
            // The false turns parse exceptions off: bad text yields a discarded value, which is
            // not an object, and the check below reports the line.
            const Json j = Json::parse(line, nullptr, false);
            EXPECT_TRUE(j.is_object()) << line;
            out.push_back(j);
        }
        return out;
    }
    static std::vector<std::string> Kinds(const std::vector<Json>& lines) {
        std::vector<std::string> out;
        for (const Json& j : lines) out.push_back(j.value("event", "?"));
        return out;
    }
};

// Seconds since the epoch of "YYYY-MM-DDTHH:MM:SS.mmmZ", or -1 when it has another form.
double ParseTime(const std::string& text) {
    // The pattern fixes every position in the text, which the substr() below relies on.
    static const std::regex form(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    if (!std::regex_match(text, form)) return -1;
    // Zeroed first, because get_time fills in only the fields named in its format.
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
    // timegm reads the fields as UTC, as the Z demands, where mktime would apply the local time
    // zone. Characters 19 to 22 are the fraction with its point: "2024-01-02T03:04:05.678Z" gives
    // ".678", so 0.678 is added to the whole seconds.
    return static_cast<double>(timegm(&tm)) + std::stod(text.substr(19, 4));
}

// Cut to whole milliseconds, the precision of the times in the file, and returned in seconds like
// ParseTime().
double WallClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;
}

TEST_F(FileAnalyticsTest, EachEventIsOneJsonLineWithItsFieldsAndTime) {
    struct Case {
        const char* name;
        std::function<void(services::Analytics&)> send;
        Json fields;  // without the time
    };
    // The expected objects are ordered JSON, so the order in which fields are listed here counts
    // in the comparison. The last case holds a byte that is not valid UTF-8, and expects the three
    // bytes of the replacement character U+FFFD in its place.
    const Case cases[] = {
        {"progression with one name",
         [](auto& a) { a.ProgressionEvent(ProgressionStatus::Complete, "7"); },
         {{"event", "progression"}, {"status", "complete"}, {"progression01", "7"}}},
        {"progression with two names",
         [](auto& a) { a.ProgressionEvent(ProgressionStatus::Start, "GamePlay", "3"); },
         {{"event", "progression"},
          {"status", "start"},
          {"progression01", "GamePlay"},
          {"progression02", "3"}}},
        {"failed level",
         [](auto& a) { a.ProgressionEvent(ProgressionStatus::Fail, "12"); },
         {{"event", "progression"}, {"status", "fail"}, {"progression01", "12"}}},
        {"house icon shown",
         [](auto& a) { a.AdEvent(AdAction::Show, AdEventType::Banner, "orvoadicon", "X"); },
         {{"event", "ad"},
          {"action", "show"},
          {"adType", "banner"},
          {"adNetwork", "orvoadicon"},
          {"placement", "X"}}},
        {"clicked interstitial video",
         [](auto& a) {
             // The quote and the line break have to be escaped in the file. A raw line break would
             // split the object over two lines, and neither half would parse.
             a.AdEvent(AdAction::Clicked, AdEventType::Interstitial, "orvoadinterstitialvideo",
                       "Tower \"Up\"\nLine two");
         },
         {{"event", "ad"},
          {"action", "clicked"},
          {"adType", "interstitial"},
          {"adNetwork", "orvoadinterstitialvideo"},
          {"placement", "Tower \"Up\"\nLine two"}}},
        {"video and undefined",
         [](auto& a) { a.AdEvent(AdAction::Show, AdEventType::Undefined, "orvoadnative", ""); },
         {{"event", "ad"},
          {"action", "show"},
          {"adType", "undefined"},
          {"adNetwork", "orvoadnative"},
          {"placement", ""}}},
        {"invalid UTF-8 is replaced, not fatal",
         [](auto& a) { a.ProgressionEvent(ProgressionStatus::Start, "bad\xff"); },
         {{"event", "progression"}, {"status", "start"}, {"progression01", "bad\xef\xbf\xbd"}}},
    };
    // The lower bound is rounded down to a full second and the upper one gets an extra
    // millisecond, so that rounding in the time conversions cannot fail the test.
    const double before = std::floor(WallClock());
    analytics().Initialize();
    for (const Case& c : cases) c.send(analytics());
    const double after = WallClock() + 0.001;

    const std::vector<Json> lines = Lines();
    // One line more than there are cases, for the "initialize" line that comes first. The loop
    // below therefore pairs case i with line i + 1.
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    // The expected object borrows the line's own time, so this checks that the line holds these
    // two fields and nothing else.
    EXPECT_EQ(lines[0], (Json{{"event", "initialize"}, {"time", lines[0]["time"]}}));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // A copy, because the time is erased before the comparison with the case's fields.
        Json line = lines[i + 1];
        ASSERT_TRUE(line.contains("time"));
        const double t = ParseTime(line["time"].get<std::string>());
        EXPECT_GE(t, before) << line["time"];
        EXPECT_LE(t, after) << line["time"];
        // The kind first and the time last, the fields between in their order.
        EXPECT_EQ(line.begin().key(), "event");
        EXPECT_EQ((--line.end()).key(), "time");
        line.erase("time");
        EXPECT_EQ(line, cases[i].fields);
    }
}

TEST_F(FileAnalyticsTest, LongTextIsCutOnACharacterBoundary) {
    // Ends at exactly 1000 bytes, which is 500 characters.
    std::string name;
    while (name.size() < 1000) name += "\xc3\xa9";  // é, two bytes each
    analytics().Initialize();
    // The leading "x" moves each two-byte character to an odd offset, so a cut at an even byte
    // count would fall in the middle of one.
    analytics().AdEvent(AdAction::Show, AdEventType::Video, "orvoadvideo", "x" + name);
    const std::vector<Json> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::string placement = lines[1]["placement"];
    EXPECT_LE(placement.size(), FileAnalytics::kMaxFieldBytes);
    // Together with the line above this allows just the limit or one byte less: backing off from a
    // split two-byte character costs at most one byte.
    EXPECT_GT(placement.size(), FileAnalytics::kMaxFieldBytes - 2);
    // Half a character would be invalid UTF-8 and would show up as the replacement character.
    EXPECT_EQ(placement.find("\xef\xbf\xbd"), std::string::npos) << "no character split";
}

TEST_F(FileAnalyticsTest, EventsBeforeInitializeWaitAndFollowTheInitializeLine) {
    analytics().ProgressionEvent(ProgressionStatus::Start, "1");
    analytics().AdEvent(AdAction::Show, AdEventType::Banner, "orvoadbanner", "A");
    EXPECT_FALSE(analytics().IsInitialized());
    // Queued events stay in memory; not even an empty file is made before Initialize().
    EXPECT_FALSE(std::filesystem::exists(File()));
    analytics().Initialize();
    // The repeated call must add nothing: the kinds below hold a single "initialize", and the
    // queued events appear once.
    analytics().Initialize();
    analytics().ProgressionEvent(ProgressionStatus::Complete, "1");
    const std::vector<Json> lines = Lines();
    EXPECT_THAT(Kinds(lines),
                testing::ElementsAre("initialize", "progression", "ad", "progression"));
    // Each keeps the time it happened at.
    EXPECT_LE(ParseTime(lines[1]["time"].get<std::string>()),
              ParseTime(lines[0]["time"].get<std::string>()));

    // A queue that nobody drains stays bounded.
    NewEngine();
    // Goes 50 past the limit without ever initialising. The count must stop at the limit, and the
    // 50 dropped events share one log message.
    for (size_t i = 0; i < FileAnalytics::kMaxQueued + 50; ++i)
        analytics().ProgressionEvent(ProgressionStatus::Start, std::to_string(i));
    EXPECT_EQ(dynamic_cast<FileAnalytics&>(analytics()).queued(), FileAnalytics::kMaxQueued);
    EXPECT_EQ(log().Count("later ones are dropped"), 1);
}

TEST_F(FileAnalyticsTest, RunsAppendToTheSameFile) {
    analytics().Initialize();
    analytics().ProgressionEvent(ProgressionStatus::Start, "run one");
    // Stands in for a second start of the program: the service is new, but the file in the data
    // directory remains and must be added to, not truncated.
    NewEngine();
    analytics().Initialize();
    analytics().ProgressionEvent(ProgressionStatus::Start, "run two");
    const std::vector<Json> lines = Lines();
    EXPECT_THAT(Kinds(lines),
                testing::ElementsAre("initialize", "progression", "initialize", "progression"));
    EXPECT_EQ(lines[1]["progression01"], "run one");
    EXPECT_EQ(lines[3]["progression01"], "run two");
}

TEST_F(FileAnalyticsTest, KeysStayInMemory) {
    // Distinctive made-up texts, so that finding one in the file or the log can only mean that a
    // key leaked.
    const services::AnalyticsKeys google{"ga-game-4d1f0b9e", "ga-secret-77c2aa01"};
    const services::AnalyticsKeys apple{"ga-game-apple-5511", "ga-secret-apple-9e9e"};
    auto& a = dynamic_cast<FileAnalytics&>(analytics());
    a.SetKeys(0, google);
    a.SetKeys(1, apple);
    // Index 2 is not accepted, as HasKeys(2) shows below, and the rejected texts must not be
    // logged either; the search for "nowhere" matches both of them.
    a.SetKeys(2, {"ga-game-nowhere", "ga-secret-nowhere"});
    EXPECT_TRUE(a.HasKeys(0));
    EXPECT_TRUE(a.HasKeys(1));
    EXPECT_FALSE(a.HasKeys(2));
    // Sent before Initialize() and the ad event after it, so both the queued and the direct way
    // into the file are searched for keys.
    a.ProgressionEvent(ProgressionStatus::Start, "queued");
    a.Initialize();
    a.AdEvent(AdAction::Clicked, AdEventType::Video, "orvoadvideo", "Game");

    const std::string file = testing_support::ReadText(File());
    // Makes sure that the search below runs over real content: the initialize line, the queued
    // event and the ad event.
    ASSERT_EQ(Lines().size(), 3u);
    for (const std::string& secret : {google.gameKey, google.secretKey, apple.gameKey,
                                      apple.secretKey, std::string("nowhere")}) {
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
        for (const auto& e : log().Entries())
            EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
    }
    EXPECT_FALSE(log().Contains("without game keys"));
}

TEST_F(FileAnalyticsTest, AFileThatCannotBeWrittenCostsOneWarning) {
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::function<void(const std::filesystem::path&)> prepare;
    };
    // The three paths fail in different ways. A directory cannot be opened as a file for writing,
    // while /dev/full on Linux opens normally and reports a full disk only once data is written to
    // it. In the last case the parent directory does not exist.
    const Case cases[] = {
        {"a directory in the way", dataDir() / FileAnalytics::kFileName,
         [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a full disk", "/dev/full", [](const std::filesystem::path&) {}},
        {"no such directory", dataDir() / "missing" / FileAnalytics::kFileName,
         [](const std::filesystem::path&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(c.file);
        // Remembers where this case's log entries begin, so that warnings from earlier cases are
        // not counted again.
        const int before = static_cast<int>(log().Entries().size());
        {
            // Built directly on the case's path instead of through the engine. The inner scope
            // destroys it before the log is read, so anything logged during destruction is counted
            // too.
            FileAnalytics a(c.file);
            a.Initialize();
            for (int i = 0; i < 5; ++i) a.ProgressionEvent(ProgressionStatus::Start, "x");
            // Failing to write must not leave the service uninitialised, as events would then go
            // on being queued.
            EXPECT_TRUE(a.IsInitialized());
        }
        int warnings = 0;
        for (int i = before; i < static_cast<int>(log().Entries().size()); ++i)
            warnings += log().Entries()[i].level == LogLevel::Warning &&
                        log().Entries()[i].message.find("Analytics.jsonl") != std::string::npos;
        // Six records were attempted, the initialize line and five events, yet the log may hold
        // only one warning for them.
        EXPECT_EQ(warnings, 1);
    }
}

}  // namespace
