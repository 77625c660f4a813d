// The development server's cross-promotion fixture options, as a client sees them on the wire.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>

#include "house_ads_fixture.h"

using namespace house_test;

namespace {

// Each test gets its own server and client, so no option set by one test reaches another. The
// client exists only once Start has run, because the port to connect to is known only then.
class DevServerFixtureTest : public testing::Test {
  protected:
    // Serves straight from the temporary folder that f owns, so f has to stay in scope for as long
    // as the test makes requests.
    void Start(const PromoFixture& f) {
        ASSERT_TRUE(server.Start(f.Write())) << server.LastError();
        client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
    }
    httplib::Result Post(const std::string& path, const std::string& body) {
        return client->Post(path, body, "application/x-www-form-urlencoded");
    }
    devserver::DevServer server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(DevServerFixtureTest, AnEmptyPromotionIsTwoEmptyListsNotNoPromotion) {
    PromoFixture f;
    // Keys of project go straight into the project's entry in projects.json. No game is added
    // here, so its CrossPromo list is empty too.
    f.project["EmptyPromotion"] = true;
    Start(f);
    const auto list = Post(
        "/orvoads/scripts/fetchcpproject.php",
        "ProjectId=1001&Signature=" + kSignature + "&Platform=Google&Brand=Greymoor&Category=Word");
    ASSERT_TRUE(list);
    // The body is two JSON documents with a newline between them, so it is compared as text and
    // not parsed as one document.
    EXPECT_EQ(list->body, "{\"Data\":[]}\n{\"Data\":[]}");
    const auto links = Post("/orvoads/scripts/fetchcpadurl.php",
                            "Signature=" + kSignature + "&Platform=Google&Count=0");
    ASSERT_TRUE(links);
    EXPECT_EQ(links->body, "{\"Data\":[]}");
}

TEST_F(DevServerFixtureTest, OnlyTheFirstRecordNamesAGameWhenAskedTo) {
    PromoFixture f;
    // The key is set in the same statement because the next FullGame may move the games in memory
    // and leave an earlier reference dangling.
    f.FullGame(40, "Forty")["NameOnFirstRecordOnly"] = true;
    f.FullGame(41, "Forty-one");
    Start(f);
    const auto links =
        Post("/orvoads/scripts/fetchcpadurl.php",
             "ProjectId1=40&ProjectId2=41&Signature=" + kSignature + "&Platform=Google&Count=2");
    ASSERT_TRUE(links);
    const auto records = data::Json::parse(links->body)["Data"];
    // FullGame gives each game five creatives, and each creative is one record: 2 x 5 = 10.
    ASSERT_EQ(records.size(), 10u);
    for (size_t i = 0; i < records.size(); ++i) {
        // Game 41 lacks the option, so all its records are named. Of game 40's five, only the one
        // at index 0 is, which leaves indexes 1 to 4 bare.
        const bool named = i == 0 || records[i]["Project"] == 41;
        EXPECT_EQ(records[i].contains("Name"), named) << i;
        EXPECT_EQ(records[i].contains("DownloadLink"), named) << i;
    }
}

TEST_F(DevServerFixtureTest, ACreativeCanBeHeldBackRefusedOrCutOff) {
    PromoFixture f;
    auto& game = f.Game(40, "Forty");
    auto slow = PromoFixture::Creative(1, "40/slow.png");
    slow["DelayMs"] = 300;
    auto refused = PromoFixture::Creative(2, "40/refused.jpg");
    refused["Status"] = 503;
    auto cut = PromoFixture::Creative(2, "40/cut.jpg");
    cut["CutAfterBytes"] = 1000;
    for (const auto& c : {slow, refused, cut}) game["Creatives"].push_back(c);
    f.CopyFile("40/slow.png", "2001/icon.png");
    f.CopyFile("40/cut.jpg", "2001/interstitial_landscape.jpg");
    Start(f);
    EXPECT_TRUE(server.Warnings().empty()) << "a refused creative needs no file";

    const auto start = std::chrono::steady_clock::now();
    const auto held = client->Get("/orvoads/ads/40/slow.png");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->status, 200);
    // Only a lower bound is checked, so a slow machine cannot fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    const auto no = client->Get("/orvoads/ads/40/refused.jpg");
    ASSERT_TRUE(no);
    EXPECT_EQ(no->status, 503);
    const auto broken = client->Get("/orvoads/ads/40/cut.jpg");
    // The client may report a cut transfer as a failed result or as a short body. Both pass; only
    // a 200 with more than 1000 bytes fails.
    EXPECT_FALSE(broken && broken->status == 200 && broken->body.size() > 1000)
        << "the transfer must break after 1000 bytes";
}

}  // namespace
