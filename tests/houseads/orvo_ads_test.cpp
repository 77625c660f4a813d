// The house-ad start against the development server: both requests, the catalogue, the
// creative cache and its downloads.
#include "houseads/orvo_ads.h"

#include <gmock/gmock.h>

#include <set>

#include "house_ads_fixture.h"
#include "houseads/creative_cache.h"
#include "kit/settings/server_settings.h"
#include "kit/shared/shared_utils.h"
#include "support/local_server.h"

using namespace house_test;
using Quillmark::OrvoAds::OrvoAds;
using Quillmark::Shared::SharedUtils;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::ReadText;
using testing_support::WriteText;
namespace fs = std::filesystem;

namespace {

// Quarter seconds add up exactly, so the one-second wait ends on a known frame.
constexpr double kQuarter = 0.25;
// Recorded requests are expected to show the signature by its length alone: one of 12 characters
// would appear as "<12 chars>". Building the text from kSignature keeps the expectations correct
// when the signature changes length.
const std::string kMasked = "<" + std::to_string(kSignature.size()) + " chars>";

// Helpers for the start tests on top of HouseAdsTest. The usual order is to fill a PromoFixture,
// pass it to Serve, start the controller, and call Settle when the test needs finished downloads.
// Whatever must influence the start, such as a size bound, an event handler or files already on
// disk, has to be in place before Initialize runs.
class OrvoAdsTest : public HouseAdsTest {
  protected:
    // Everything requested at start has arrived and waited its second.
    void Settle() { Step(8, kQuarter); }
    // Several formats can ask for the same file, so Downloads may repeat a link. The set drops
    // repeats and order; use it when only the question of which files were fetched matters.
    std::set<std::string> DownloadSet() const {
        const auto d = Downloads();
        return {d.begin(), d.end()};
    }
    // All seven formats must be ready, so use this only with games that have every kind of
    // creative. One missing file is enough to turn it false.
    static bool AllReady(const OrvoAds& o) {
        return o.isIconAdReady && o.isBannerAdReady && o.isInterstitialAdReady &&
               o.isInterstitialVideoAdReady && o.isVideoAdReady && o.isNativeAdReady &&
               o.isNativeVideoAdReady;
    }
    // Every file under the data directory, relative, sorted.
    std::vector<std::string> DataFiles() const {
        // Directories are left out, so an empty folder created or removed does not show up in a
        // comparison of two listings.
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dataDir().path()))
            if (!e.is_directory()) out.push_back(fs::relative(e.path(), dataDir().path()));
        // Directory iteration has no defined order; without the sort, two listings of the same
        // tree could compare unequal.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The ids go out in the order the list served them, 40, 17, 23, numbered from ProjectId1 and
// followed by their count. Game 23 has no creatives and is still asked about, because the first
// reply only names projects.
TEST_F(OrvoAdsTest, BothRequestsCarryTheirFieldsInOrder) {
    PromoFixture f;
    f.FullGame(40, "Forty");
    f.Game(17, "Seventeen")["Creatives"].push_back(PromoFixture::Creative(1, "17/icon.png"));
    f.CopyFile("17/icon.png", "2002/icon.png");
    f.Game(23, "Twenty-three");
    Serve(f);
    Started();
    const auto requests = Requests();
    // Creative downloads may follow the two script calls, so the count is a lower bound. It is an
    // ASSERT because the next lines index both entries.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0], "POST /orvoads/scripts/fetchcpproject.php ProjectId=1001 Signature=" +
                               kMasked + " Platform=Google Brand=Copperleaf Category=Puzzle");
    EXPECT_EQ(requests[1],
              "POST /orvoads/scripts/fetchcpadurl.php ProjectId1=40 ProjectId2=17 ProjectId3=23 "
              "Signature=" +
                  kMasked + " Platform=Google Count=3");
    // Masking has to hold for every log entry, not just for the two request lines compared above.
    for (const auto& line : log().Entries())
        EXPECT_EQ(line.message.find(kSignature), std::string::npos) << line.message;
}

// A promoted list that is present but empty still counts as a completed start: the link request
// goes out, isInitialized becomes true and old project folders are removed. Only the announcement
// is withheld.
TEST_F(OrvoAdsTest, AnEmptyPromotedListStillAsksForLinksAndCleansEveryProjectFolder) {
    PromoFixture f;
    f.project["EmptyPromotion"] = true;
    Serve(f);
    // With nothing promoted, a folder named by a number is stale, while "notes" is not a project
    // folder and has to survive.
    fs::create_directories(dataDir() / "12");
    fs::create_directories(dataDir() / "notes");
    int initialized = 0;
    // Subscribed before the start, since the event would otherwise be raised with nobody counting
    // it and the zero below would prove nothing.
    OrvoAds::OnAdsInitialized->Add([&] { ++initialized; });
    OrvoAds* orvo = Started();
    EXPECT_EQ(initialized, 0) << "no projects: nothing to announce";
    // With no projects the ProjectId fields vanish altogether and Count=0 is sent. ElementsAre
    // also fixes the number of requests at two, so no download may follow.
    EXPECT_THAT(Requests(),
                ElementsAre(testing::StartsWith("POST /orvoads/scripts/fetchcpproject.php"),
                            "POST /orvoads/scripts/fetchcpadurl.php Signature=" + kMasked +
                                " Platform=Google Count=0"));
    EXPECT_TRUE(orvo->isInitialized);
    EXPECT_TRUE(Said("Coinwright: No Ids Fetched. Please check the server"));
    EXPECT_FALSE(fs::exists(dataDir() / "12"));
    EXPECT_TRUE(fs::exists(dataDir() / "notes"));
}

// Unlike the empty list above, here no promotion is served at all. The start then stops after the
// first request: no link request, no initialized state and no cleaning, so folder 12 stays
// although no project claims it.
TEST_F(OrvoAdsTest, NoPromotionBuildsNoCatalogueAndLeavesTheCacheAlone) {
    PromoFixture f;
    Serve(f);
    fs::create_directories(dataDir() / "12");
    OrvoAds* orvo = Controller();
    orvo->Initialize();
    Step(3);
    EXPECT_FALSE(orvo->isInitialized);
    // A single matcher in ElementsAre means exactly one request, which is how the absence of the
    // link request is checked.
    EXPECT_THAT(Requests(),
                ElementsAre(testing::StartsWith("POST /orvoads/scripts/fetchcpproject.php")));
    EXPECT_TRUE(fs::exists(dataDir() / "12"));
    EXPECT_FALSE(Said("No Ids Fetched"));
}

// The project id is checked before anything goes over the network. The server does have a game to
// offer, so the empty request list can only come from that check.
TEST_F(OrvoAdsTest, WithoutAProjectIdNothingIsSent) {
    PromoFixture f;
    f.FullGame(40, "Forty");
    Serve(f);
    // Must be set before Initialize, which refuses to start with this value. The frames stepped
    // afterwards give a wrongly queued request time to show up.
    SharedUtils::ProjectID = -1;
    OrvoAds* orvo = Controller();
    orvo->Initialize();
    Step(3);
    EXPECT_TRUE(Said("Coinwright: Project Id Not Created. Sync Project First"));
    EXPECT_THAT(Requests(), IsEmpty());
    EXPECT_FALSE(orvo->isInitialized);
}

// Covers both guards of Initialize: the second call comes before any frame has run, so the list is
// still on its way, and the third comes after the start has finished. Neither may send the list
// request again.
TEST_F(OrvoAdsTest, ASecondInitializeWhileTheListIsInFlightOnlySaysSo) {
    PromoFixture f;
    f.FullGame(40, "Forty");
    Serve(f);
    OrvoAds* orvo = Controller();
    orvo->Initialize();
    orvo->Initialize();
    EXPECT_TRUE(Said("already being fetched"));
    Step(2);
    EXPECT_TRUE(orvo->isInitialized);
    orvo->Initialize();
    Step(2);
    int lists = 0;
    // The comparison adds 1 for a match and 0 otherwise, so lists counts the project-list requests
    // over all three calls.
    for (const auto& r : Requests()) lists += r.find("fetchcpproject") != std::string::npos;
    EXPECT_EQ(lists, 1);
}

// The first run fills the cache through real downloads, the second starts on top of it. Between
// them NewRun replaces the running state while the files on disk remain.
TEST_F(OrvoAdsTest, CreativesAreCachedByteForByteAndASecondRunFetchesNothing) {
    PromoFixture f;
    f.FullGame(40, "Forty");
    f.FullGame(41, "Forty-one");
    // The name and store link come from a project's first record only.
    f.games.back()["NameOnFirstRecordOnly"] = true;
    Serve(f);
    OrvoAds* orvo = Started();
    Settle();
    EXPECT_TRUE(AllReady(*orvo));
    // An ASSERT, because the next lines read the second entry. That entry's name and link must
    // survive even though its later records do not repeat them.
    ASSERT_EQ(orvo->adData.size(), 2u);
    EXPECT_EQ(orvo->adData[1].name, "Forty-one");
    EXPECT_EQ(orvo->adData[1].downloadLink, "https://store.example/41");
    const auto fetched = DownloadSet();
    EXPECT_FALSE(fetched.empty());
    // Each cached file is compared with the one the server read. Comparing inside EXPECT_TRUE
    // keeps a mismatch from printing whole binary files; the link is printed instead.
    for (const auto& link : fetched)
        EXPECT_TRUE(ReadText(Cached(link)) == ReadText(fs::path(f.Write()) / "ads" / link)) << link;

    NewRun();
    // Clears the recorded requests so that Downloads below speaks for the second run alone.
    ForgetRequests();
    int initialized = 0, videoReady = 0;
    // The handlers go in after NewRun and before Started: with a full cache the events are raised
    // during the start itself. Each must be raised exactly once.
    OrvoAds::OnAdsInitialized->Add([&] { ++initialized; });
    OrvoAds::OnVideoAdReady->Add([&] { ++videoReady; });
    orvo = Started();
    // No Settle here on purpose. Fresh files skip both the download and the one-second wait, and
    // stepping further would hide a format that became ready late.
    EXPECT_TRUE(AllReady(*orvo)) << "every file was fresh: ready inside the requests";
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(videoReady, 1);
    EXPECT_THAT(Downloads(), IsEmpty());
}

// The bound applies per file, and a refused file holds back only the formats that need it: the
// icon format still becomes ready while video and interstitial do not.
TEST_F(OrvoAdsTest, ACreativeLargerThanTheBoundIsNeitherKeptNorCounted) {
    PromoFixture f;
    f.FullGame(40, "Forty");
    Serve(f);
    OrvoAds* orvo = Controller();
    // Set before Initialize so that it already applies to the first downloads.
    orvo->MaxCreativeBytes = 9000;  // the icon fits, the pictures and videos do not
    orvo->Initialize();
    Step(2);
    Settle();
    EXPECT_TRUE(orvo->isIconAdReady);
    EXPECT_FALSE(orvo->isVideoAdReady || orvo->isInterstitialAdReady);
    EXPECT_TRUE(
        Said("Coinwright: Ads download Failed.The creative \"40/video.mp4\" is larger "
             "than 9000 bytes"));
    EXPECT_FALSE(fs::exists(Cached("40/video.mp4")));
}

// Tests both sides of the freshness limit: 7 days are 168 hours, so 167 is still fresh and exactly
// 168 is stale. Each half starts a new run, because freshness is looked at when a format is
// requested.
TEST_F(OrvoAdsTest, ACreativeSevenDaysOldIsFetchedAgainAndOnlyThatOne) {
    PromoFixture f;
    f.FullGame(40, "Forty");
    Serve(f);
    Started();
    Settle();
    ASSERT_TRUE(fs::exists(Cached("40/icon.png")));

    // 167 hours: still fresh, and ready within the request.
    Age("40/icon.png", 167);
    NewRun();
    ForgetRequests();
    OrvoAds* orvo = Started();
    EXPECT_TRUE(AllReady(*orvo));
    EXPECT_THAT(Downloads(), IsEmpty());

    // 168 hours: fetched again, by each format that needs it, and nothing else.
    Age("40/icon.png", 168);
    NewRun();
    ForgetRequests();
    orvo = Started();
    // The stale icon blocks the icon format until its download has completed, even though the old
    // file is still on disk at the start.
    EXPECT_FALSE(orvo->isIconAdReady);
    EXPECT_TRUE(orvo->isVideoAdReady) << "the video format needs no icon";
    Step(1, kQuarter);  // the downloads arrive and are written
    // An age below one hour shows that the file was really rewritten and not merely accepted
    // again.
    EXPECT_LT(*Quillmark::OrvoAds::CreativeCache::HoursSinceWritten(Cached("40/icon.png")), 1.0);
    // The wait starts at the write. Three quarter steps make 0.75 seconds, one short of the limit;
    // the fourth reaches 1.0 and completes the request.
    Step(3, kQuarter);
    EXPECT_FALSE(orvo->isIconAdReady) << "a second has not passed yet";
    Step(1, kQuarter);
    EXPECT_TRUE(AllReady(*orvo));
    EXPECT_EQ(DownloadSet(), std::set<std::string>{"40/icon.png"});
}

// A file is written under a temporary name first, so an interrupted write never appears under the
// creative's own name. The start must ignore such a leftover and also delete it.
TEST_F(OrvoAdsTest, ADownloadKilledMidWriteLeavesNoCreativeAndIsClearedAway) {
    PromoFixture f;
    f.FullGame(40, "Forty");
    Serve(f);
    // What a run killed while writing the icon leaves: the writer's temporary file only.
    fs::create_directories(dataDir() / "40");
    // The name has to follow the writer's pattern, a leading dot, the target's name and a ".tmp-"
    // suffix, because that is how the leftover is recognized.
    const fs::path leftover = dataDir() / "40" / ".icon.png.tmp-99999999-0-0";
    WriteText(leftover, "half an ic");
    OrvoAds* orvo = Started();
    EXPECT_FALSE(orvo->isIconAdReady) << "no fresh icon was taken from the leftover";
    // Checked before Settle: the leftover must be gone by the end of the start, not only once the
    // new icon has completed.
    EXPECT_FALSE(fs::exists(leftover));
    Settle();
    EXPECT_TRUE(orvo->isIconAdReady);
    EXPECT_TRUE(ReadText(Cached("40/icon.png")) == ReadText(kDefaultAds / "2001" / "icon.png"));
}

// The one-second wait must run on unscaled time. With the time scale at zero, a wait on scaled
// time would never end and a paused game would never get its ads.
TEST_F(OrvoAdsTest, CompletionComesOneSecondAfterTheWriteEvenWhilePaused) {
    PromoFixture f;
    f.FullGame(40, "Forty");
    Serve(f);
    engine::Time::SetTimeScale(0);
    OrvoAds* orvo = Controller();
    orvo->Initialize();
    // Two frames bring in the two script replies and the next one writes the downloads. From there
    // 0.75 seconds are too little and 1.0 is enough, both for the flag and for the log line.
    Step(2, kQuarter);
    Step(1, kQuarter);  // written
    EXPECT_TRUE(fs::exists(Cached("40/video.mp4")));
    EXPECT_FALSE(orvo->isVideoAdReady);
    Step(3, kQuarter);
    EXPECT_FALSE(orvo->isVideoAdReady);
    EXPECT_FALSE(Said("Coinwright: Ads download Complete."));
    Step(1, kQuarter);
    EXPECT_TRUE(orvo->isVideoAdReady);
    EXPECT_TRUE(Said("Coinwright: Ads download Complete."));
}

// Only a folder named entirely by a number that is not among the promoted ids goes, together with
// its contents. Here that is 12; 17 is promoted, and 12a and abc are not numbers.
TEST_F(OrvoAdsTest, StaleProjectFoldersGoAndEverythingElseStays) {
    PromoFixture f;
    f.FullGame(40, "Forty");
    f.FullGame(17, "Seventeen");
    Serve(f);
    // The nested folder and the file in it make sure that removal is recursive and does not stop
    // at a directory that is not empty.
    for (const char* dir : {"12/deep", "12a", "abc", "17"}) fs::create_directories(dataDir() / dir);
    WriteText(dataDir() / "12" / "deep" / "old.png", "old");
    WriteText(dataDir() / "Preferences.json", "{\"ConsentGiven\": 1}");
    Started();
    EXPECT_FALSE(fs::exists(dataDir() / "12"));
    for (const char* kept : {"12a", "abc", "17", "40", "Preferences.json"})
        EXPECT_TRUE(fs::exists(dataDir() / kept)) << kept;
    EXPECT_EQ(ReadText(dataDir() / "Preferences.json"), "{\"ConsentGiven\": 1}");
}

// A link is accepted only if it stays inside its own project's folder. Of the seven links just
// "40/icon.png" passes; the others climb out with "..", name another project's folder, are
// absolute, have no project folder, or use backslashes.
TEST_F(OrvoAdsTest, PathEscapingLinksAreRefusedBeforeAnythingIsSentOrMade) {
    PromoFixture f;
    auto& game = f.Game(40, "Forty");
    for (auto [type, link] : std::vector<std::pair<int, std::string>>{{1, "../SavedGame.json"},
                                                                      {1, "40/icon.png"},
                                                                      {2, "40/../../outside.jpg"},
                                                                      {2, "41/theirs.jpg"},
                                                                      {4, "/tmp/absolute.mp4"},
                                                                      {7, "Preferences.json"},
                                                                      {2, "40\\..\\x.jpg"}})
        game["Creatives"].push_back(PromoFixture::Creative(type, link));
    f.CopyFile("40/icon.png", "2001/icon.png");
    // The foreign file really exists on the server, so its absence from the downloads comes from
    // the refusal and not from a 404.
    f.CopyFile("41/theirs.jpg", "2001/interstitial_landscape.jpg");
    Serve(f, true);
    // Seen from folder 40, "../SavedGame.json" points at this file, so an accepted link would
    // overwrite it.
    WriteText(dataDir() / "SavedGame.json", "{\"saved\": true}");
    // Taken before the start, so that the comparison at the end reveals any file the start adds or
    // removes.
    const std::vector<std::string> before = DataFiles();

    OrvoAds* orvo = Started();
    Settle();
    for (const char* link : {"../SavedGame.json", "40/../../outside.jpg", "41/theirs.jpg",
                             "/tmp/absolute.mp4", "Preferences.json"})
        EXPECT_TRUE(Said(std::string("Creative link \"") + link + "\" of project 40 refused"))
            << link;
    // The log escapes backslashes: each one in the link appears as two in the line, and the
    // literal doubles them once more.
    EXPECT_TRUE(Said("Creative link \"40\\\\..\\\\x.jpg\" of project 40 refused"));
    EXPECT_EQ(DownloadSet(), std::set<std::string>{"40/icon.png"});
    EXPECT_TRUE(orvo->isIconAdReady);
    // A refused link counts as no creative at all, so the game never enters the lists of these
    // formats and no request waits for a file that cannot come.
    EXPECT_THAT(orvo->InterstitialAds, IsEmpty());
    EXPECT_THAT(orvo->VideoAds, IsEmpty());
    EXPECT_THAT(orvo->InterstitialVideoAds, IsEmpty());
    EXPECT_EQ(ReadText(dataDir() / "SavedGame.json"), "{\"saved\": true}");
    std::vector<std::string> expected = before;
    expected.push_back("40/icon.png");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DataFiles(), expected);
    // The link "40/../../outside.jpg" would land beside the data directory, where DataFiles does
    // not look.
    EXPECT_FALSE(fs::exists(dataDir().path().parent_path() / "outside.jpg"));
}

// How a creative is served, and what the game must say about it.
struct BrokenDownload {
    // Also used as the test's name suffix, so it may contain only letters, digits and underscores.
    const char* name;
    data::Json serving;   // extra keys of the interstitial image's creative entry
    std::string content;  // its file; empty: the default fixture's image
    // Part of the expected log line. The case cut mid-file gives just the prefix, leaving the
    // transport's wording open.
    const char* said;
    friend void PrintTo(const BrokenDownload& c, std::ostream* os) { *os << c.name; }
};

class BrokenDownloadTest : public OrvoAdsTest,
                           public testing::WithParamInterface<BrokenDownload> {};

// The icon is served intact as a control: it must become ready while the broken picture holds back
// interstitial and native, the two formats checked that use it.
TEST_P(BrokenDownloadTest, LeavesNothingHalfWrittenAndTheFormatNotReady) {
    const BrokenDownload& c = GetParam();
    PromoFixture f;
    auto& game = f.Game(40, "Forty");
    game["Creatives"].push_back(PromoFixture::Creative(1, "40/icon.png"));
    auto image = PromoFixture::Creative(2, "40/picture.jpg");
    for (const auto& [key, value] : c.serving.items()) image[key] = value;
    game["Creatives"].push_back(image);
    f.CopyFile("40/icon.png", "2001/icon.png");
    // Three cases: empty content serves the default picture, "absent" writes no file so the server
    // has none to send, and any other text becomes the file's bytes.
    if (c.content.empty())
        f.CopyFile("40/picture.jpg", "2001/interstitial_landscape.jpg");
    else if (c.content != "absent")
        f.WriteFile("40/picture.jpg", c.content);
    Serve(f, true);

    OrvoAds* orvo = Started();
    Settle();
    EXPECT_TRUE(orvo->isIconAdReady);
    EXPECT_FALSE(orvo->isInterstitialAdReady);
    EXPECT_FALSE(orvo->isNativeAdReady);
    EXPECT_TRUE(Said(c.said)) << testing::PrintToString(Lines());
    EXPECT_FALSE(Said("Ads download Failed. ")) << "no separator after the prefix";
    EXPECT_FALSE(fs::exists(Cached("40/picture.jpg")));
    // Nothing half-written is left beside the creatives either.
    for (const auto& e : fs::directory_iterator(dataDir() / "40"))
        EXPECT_EQ(e.path().filename(), "icon.png");
}

// Builds a tiny file whose PNG header claims a side by side image, so a size check has to work
// from the header before decoding. Side 100000 is 0x000186A0 and is written as 00 01 86 A0, high
// byte first, once for the width and once for the height.
std::string PngClaiming(uint32_t side) {
    // The explicit length is needed because the literal contains zero bytes, at which the string
    // would otherwise end.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int k = 0; k < 2; ++k)
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((side >> shift) & 0xff);
    return b + std::string("\x08\x06\0\0\0", 5) + std::string(64, '\0');
}

// The first three cases fail in transfer, by status, by a missing file and by a connection cut
// after 2000 bytes. The last two arrive complete and must be rejected for their content.
INSTANTIATE_TEST_SUITE_P(
    Downloads, BrokenDownloadTest,
    testing::Values(BrokenDownload{"error_status",
                                   {{"Status", 503}},
                                   "absent",
                                   "Coinwright: Ads download Failed.HTTP 503"},
                    BrokenDownload{"missing_file", data::Json::object(), "absent",
                                   "Coinwright: Ads download Failed.HTTP 404"},
                    BrokenDownload{"dropped_mid_file",
                                   {{"CutAfterBytes", 2000}},
                                   "",
                                   "Coinwright: Ads download Failed."},
                    BrokenDownload{"not_an_image", data::Json::object(), "<html>oops</html>",
                                   "not a PNG or JPEG image"},
                    BrokenDownload{"huge_image", data::Json::object(), PngClaiming(100000),
                                   "100000x100000 pixels"}),
    [](const auto& info) { return std::string(info.param.name); });

// Replies no development server would send, from a plain local server.
struct GarbageCase {
    const char* name;
    // Both replies are served with status 200, so rejection has to come from reading the body.
    std::string list;   // the project list's answer
    std::string links;  // the creative links' answer
    const char* said;
    friend void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }
};

class GarbageReplyTest : public OrvoAdsTest, public testing::WithParamInterface<GarbageCase> {};

// Whichever of the two replies is bad, the catalogue stays empty and initialization does not
// complete. Server text may reach the log only escaped and shortened.
TEST_P(GarbageReplyTest, IsLoggedOnOneEscapedLineAndBuildsNothing) {
    const GarbageCase& c = GetParam();
    testing_support::LocalServer plain;
    plain.Set("/orvoads/scripts/fetchcpproject.php", {200, c.list});
    plain.Set("/orvoads/scripts/fetchcpadurl.php", {200, c.links});
    Quillmark::Lumora::Settings::ServerSettings::UseServer(plain.BaseUrl());
    OrvoAds* orvo = Controller();
    orvo->Initialize();
    Step(4);
    EXPECT_FALSE(orvo->isInitialized);
    EXPECT_THAT(orvo->adData, IsEmpty());
    bool found = false;
    for (const auto& line : Lines()) {
        // The length 4 makes the zero byte part of the searched set. Line breaks would let a reply
        // forge extra log lines, and an escape character could drive a terminal.
        EXPECT_EQ(line.find_first_of(std::string("\n\r\x1b\0", 4)), std::string::npos) << line;
        // The reply with three million brackets shows why this matters: the body must not be
        // copied into the log in full.
        EXPECT_LT(line.size(), 400u);
        found = found || line.find(c.said) != std::string::npos;
    }
    EXPECT_TRUE(found) << testing::PrintToString(Lines());
    EXPECT_TRUE(plain.RequestsTo("/orvoads/ads/").empty());
}

// A valid list reply of two JSON documents, one per line, the first promoting project 40. The
// links cases need it, as only a good list leads on to the second request.
const std::string kList = "{\"Data\":[{\"Id\":40}]}\n{\"Data\":[]}";

// In links_refused the raw escape byte and line break must come out as the visible texts \x1b and
// \n. In links_huge the deep nesting must end in a read error and not exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Replies, GarbageReplyTest,
    testing::Values(
        GarbageCase{"list_not_json", "<html>\x1b[31mdown\n</html>", "", "could not be read"},
        GarbageCase{"list_truncated", "{\"Data\":[{\"Id\":4", "", "could not be read"},
        GarbageCase{"list_wrong_type", "{\"Data\":[{\"Id\":\"forty\"}]}\n{\"Data\":[]}", "",
                    "could not be read"},
        GarbageCase{"list_binary", std::string("\0\x01\x02\xff\xfe\n\0", 7), "",
                    "could not be read"},
        GarbageCase{"links_refused", kList, "Sorry\x1b[2J, it failed\nsecond line",
                    "Sorry\\x1b[2J, it failed\\nsecond line"},
        GarbageCase{"links_huge", kList, "{\"Data\":[" + std::string(3000000, '[') + "]}",
                    "could not be read"},
        GarbageCase{"links_wrong_type", kList, "{\"Data\":[{\"Project\":40,\"AdType\":[1]}]}",
                    "could not be read"}),
    [](const auto& info) { return std::string(info.param.name); });

// The image and icon checks come before any download: "40/iv.mp4" is on the server but is not
// fetched, since its format could not be completed anyway. The plain video needs neither file and
// goes through.
TEST_F(OrvoAdsTest, AProjectWithoutNeededFilesOnlyHoldsUpItsOwnFormat) {
    PromoFixture f;
    // An interstitial video and a video, but no interstitial image and no icon.
    auto& game = f.Game(40, "Forty");
    game["Creatives"].push_back(PromoFixture::Creative(7, "40/iv.mp4"));
    game["Creatives"].push_back(PromoFixture::Creative(4, "40/v.mp4"));
    f.CopyFile("40/iv.mp4", "2001/interstitial_video.mp4");
    f.CopyFile("40/v.mp4", "2001/video.mp4");
    Serve(f);
    OrvoAds* orvo = Started();
    Settle();
    EXPECT_TRUE(Said("Project 40 has no interstitial image for its INTERSTITIALVIDEO ad"));
    EXPECT_TRUE(Said("Project 40 has no icon for its NATIVEVIDEO ad"));
    EXPECT_FALSE(orvo->isInterstitialVideoAdReady);
    EXPECT_TRUE(orvo->isVideoAdReady) << "the formats after it are still requested";
    EXPECT_EQ(DownloadSet(), std::set<std::string>{"40/v.mp4"});
}

}  // namespace
