/*
 * Exercises the ad settings and the reader that sorts the id exchange's reply text into kinds and
 * records. Most settings tests write through static functions and read the result back through a
 * reference to the one shared instance, so the steps inside a test build on each other and their
 * order matters. The authoring checks use an object of their own. The reader is driven by a table
 * of raw reply bodies, each with the kind and the record counts it must give.
 */
#include "mediation/al_settings.h"

#include <gmock/gmock.h>

#include "mediation/mediation_id_replies.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace Quillmark::Adloom;
using Quillmark::Shared::Brands;
using Quillmark::Shared::Platforms;

namespace {

class ALSettingsTest : public testing_support::EngineTest {};

TEST_F(ALSettingsTest, WithoutAnAssetTheDefaultsHoldAndNothingIsSaid) {
    testing_support::TempDir empty;
    engine::Resources::SetRoot(empty.path());
    // The reset follows the change of root, so that the next Instance() looks in the empty
    // directory and finds no asset.
    ALSettings::ResetInstance();
    const ALSettings& s = ALSettings::Instance();
    EXPECT_TRUE(s.EnableTimer);
    EXPECT_FLOAT_EQ(s.TimerValue, 20.f);
    EXPECT_EQ(s.BannerSize, BannerSizes::SMART);
    EXPECT_EQ(s.BannerPosition, kBannerPositionBottom);
    EXPECT_FALSE(s.enableIconAd);
    EXPECT_FALSE(s.enableBannerAd);
    EXPECT_TRUE(s.enableInterstitialAd && s.enableIntersitialVideoAd && s.enableVideoAd &&
                s.enableNativeAd && s.enableNativeVideoAd);
    EXPECT_FALSE(s.Logs);
    EXPECT_FALSE(s.Validation);
    EXPECT_TRUE(s.MEDKEY_Google.empty());
    EXPECT_TRUE(log().Entries().empty());
    // The root is static too, so it goes back to the real resources for the tests that follow.
    engine::Resources::SetRoot(RICOCHET_SOURCE_DIR "/resources");
}

TEST_F(ALSettingsTest, ThePackagedAssetIsTheDevelopmentOne) {
    const ALSettings& s = ALSettings::Instance();
    EXPECT_EQ(s.Platform, Platforms::Google);
    // Pins the length alone, not the text.
    EXPECT_EQ(s.UserSignature.size(), 38u);
    EXPECT_TRUE(s.MEDKEY_Google.empty()) << "the exchange fills the keys";
    EXPECT_TRUE(log().Entries().empty());
}

AdIdData Id(std::string platform, std::string network, std::string key) {
    return {std::move(platform), std::move(network), std::move(key)};
}

TEST_F(ALSettingsTest, TheAnswerIsSpreadByPlatformAndNetwork) {
    auto& s = ALSettings::Instance();
    // Starts non-empty to show that an id in the answer replaces an older value, while the second
    // answer, which has none, leaves the field alone.
    s.Facebook_AppID = "kept";
    // Keys go to a field per platform, but the Facebook id has a single field, so Google's and
    // Apple's records compete for it. Only the banner record of the current platform counts: with
    // Google that is size 1 and position 1, not UDP's 3 or Apple's 2. The records with an unknown
    // network or platform must not disturb the values checked below.
    ALSettings::SetMediationDataFromServer(
        {{"Google", 1, 1}, {"UDP", 3, 1}, {"Apple", 2, 2}},
        {Id("Google", "ISKey", "first"), Id("Google", "ISKey", "  g-key \t"),
         Id("UDP", "ISKey", "amazon-key"), Id("Apple", "ISKey", "a-key"),
         Id("Google", "FBAppId", "fb-google"), Id("Apple", "FBAppId", "fb-apple"),
         Id("Google", "FPGameId", " fp-game "), Id("Google", "FPAPIKey", "fp-api"),
         Id("Google", "GAGameKey", "ga-g"), Id("Google", "GASecretKey", "ga-s"),
         Id("Google", "AdmobAppId", "admob-g"), Id("Google", "Unknown", "x"),
         Id("Windows", "ISKey", "ignored")});
    EXPECT_EQ(s.MEDKEY_Google, "g-key") << "the later record wins, trimmed";
    EXPECT_EQ(s.MEDKEY_Amazon, "amazon-key") << "UDP ids go to Amazon";
    EXPECT_EQ(s.MEDKEY_Apple, "a-key");
    EXPECT_EQ(s.Facebook_AppID, "fb-apple") << "the last non-empty one wins";
    EXPECT_EQ(s.FramePlay_GameID, "fp-game");
    EXPECT_EQ(s.FramePlay_APIKey, "fp-api");
    EXPECT_EQ(s.AnalyticsIDs_Google.GameKey, "ga-g");
    EXPECT_EQ(s.AnalyticsIDs_Google.SecretKey, "ga-s");
    EXPECT_EQ(s.AdmobIDs_Google.AppID, "admob-g");
    EXPECT_EQ(s.BannerSize, BannerSizes::LARGE) << "Google's banner record";
    EXPECT_EQ(s.BannerPosition, 1);
    EXPECT_EQ(ALSettings::GetAdmobAppID(), "admob-g");
    // The AdMob lookup depends on the current platform, so switching it here tests the mapping
    // without a new answer.
    s.Platform = Platforms::Amazon;
    EXPECT_EQ(ALSettings::GetAdmobAppID(), "admob-g") << "Amazon builds use Google's AdMob id";

    // A second answer starts from empty records: nothing of the first survives in the ids, and
    // with no banner record for the platform both banner values become 0.
    s.Platform = Platforms::Google;
    ALSettings::SetMediationDataFromServer({}, {Id("Apple", "ISKey", "only-apple")});
    EXPECT_EQ(s.MEDKEY_Google, "");
    EXPECT_EQ(s.Facebook_AppID, "fb-apple") << "all empty: the old value stays";
    EXPECT_EQ(static_cast<int>(s.BannerSize), 0);
    // The field keeps the raw 0 and only the getter turns it into SMART, so code that needs a
    // usable size has to ask the getter.
    EXPECT_EQ(ALSettings::GetBannerSize(), BannerSizes::SMART);
    EXPECT_EQ(s.BannerPosition, 0);
}

TEST_F(ALSettingsTest, BannerSizeAndBuildStageRules) {
    auto& s = ALSettings::Instance();
    // Values outside the enumeration, below and above it, all read as SMART; a named size such as
    // RECTANGLE comes back as it is.
    for (int size : {0, 7, -1}) {
        s.BannerSize = static_cast<BannerSizes>(size);
        EXPECT_EQ(ALSettings::GetBannerSize(), BannerSizes::SMART) << size;
    }
    s.BannerSize = BannerSizes::RECTANGLE;
    EXPECT_EQ(ALSettings::GetBannerSize(), BannerSizes::RECTANGLE);

    ALSettings::SetBuildTimeParameters("sig", Platforms::Apple, "testing");
    EXPECT_TRUE(s.Logs && s.Validation);
    // Runs right after "testing" has switched both flags on, since only then does it show that an
    // unknown stage keeps them. "production" must follow to switch them off again.
    ALSettings::SetBuildTimeParameters("sig", Platforms::Apple, "staging");
    EXPECT_TRUE(s.Logs && s.Validation) << "unknown stages leave them alone";
    ALSettings::SetBuildTimeParameters("sig", Platforms::Apple, "production");
    EXPECT_FALSE(s.Logs || s.Validation);
    EXPECT_EQ(s.UserSignature, "sig");
    EXPECT_EQ(s.Platform, Platforms::Apple);
}

TEST_F(ALSettingsTest, AuthoringChecks) {
    // A separate object, so the odd signatures and bundles below never reach the shared instance.
    // Its signature starts empty, which gives a different message from one that is too short.
    ALSettings s;
    std::string message;
    EXPECT_FALSE(s.ValidateSignature("", message));
    EXPECT_EQ(message, "Please provide your user signature !");
    // 34 characters are refused and 55 accepted; lengths in between are not pinned here.
    s.UserSignature = std::string(34, 'x');
    EXPECT_FALSE(s.ValidateSignature("", message));
    EXPECT_EQ(message, "Please provide a valid user signature !");
    s.UserSignature = std::string(55, 'x');
    EXPECT_TRUE(s.ValidateSignature("", message));

    struct Case {
        Brands brand;
        const char* bundle;
        bool ok;
    };
    // The comparison ignores case, as GREYMOOR shows. Ambercrest also accepts the shorter "amber",
    // while "grey" is not enough for Greymoor. An empty bundle fails.
    for (const Case& c :
         {Case{Brands::Ambercrest, "com.ambercrest.game", true},
          Case{Brands::Ambercrest, "com.amber.game", true},
          Case{Brands::Greymoor, "com.GREYMOOR.game", true},
          Case{Brands::Greymoor, "com.grey.game", false}, Case{Brands::Silverfen, "", false}}) {
        s.Brand = c.brand;
        s.BundleIdentifier = c.bundle;
        message.clear();
        EXPECT_EQ(s.ValidateBrand(c.brand, message), c.ok) << c.bundle;
        EXPECT_EQ(message.empty(), c.ok) << c.bundle;
    }
    // A brand without a name fails and leaves the message empty, so callers must go by the return
    // value and not by the text.
    s.Brand = static_cast<Brands>(9);
    message.clear();
    EXPECT_FALSE(s.ValidateBrand(s.Brand, message));
    EXPECT_TRUE(message.empty());

    s.Brand = Brands::Copperleaf;
    s.BundleIdentifier = "com.copperleaf.x";
    // Needs both checks to pass: the brand fits the bundle, and the signature is still the 55
    // characters set above. Shortening the signature alone is enough to turn it false.
    EXPECT_TRUE(s.CanGetIDs());
    s.UserSignature = "short";
    EXPECT_FALSE(s.CanGetIDs());
    EXPECT_FALSE(s.CanSyncMediationKey());
    s.MEDKEY_Apple = "k";
    // One platform's key suffices, and the signature, still "short" here, plays no part.
    EXPECT_TRUE(s.CanSyncMediationKey());
}

struct ReplyCase {
    // Becomes the last part of the test's name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    std::string body;
    MediationIdReply::Kind kind;
    // The zeros serve the cases that are refused, empty or unreadable: none of them may hand out
    // records.
    size_t banners = 0, ids = 0;
};

class MediationIdReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(MediationIdReplyTest, Classifies) {
    const ReplyCase& c = GetParam();
    const MediationIdReply r = ReadMediationIdReply(c.body);
    EXPECT_EQ(r.kind, c.kind) << r.error;
    EXPECT_EQ(r.banners.size(), c.banners);
    EXPECT_EQ(r.ids.size(), c.ids);
    // Only an unreadable reply carries an error text; a refusal or an answer without data leaves
    // it empty.
    EXPECT_EQ(r.error.empty(), c.kind != MediationIdReply::Kind::Unreadable);
}

const std::string kBanners =
    R"({"Data":[{"Platform":"Google","BannerSize":4,"BannerPosition":2}]})";
const std::string kIds = R"({"Data":[{"Platform":"Google","Network":"ISKey","AdKey":"k"},)"
                         R"({"Platform":"Apple","Network":"ISKey","AdKey":"a"}]})";

// A good body has the banner list on its first line and the id list on its second; later lines are
// ignored. "Failed" and "Invalid" mark a refusal wherever they stand, even after a good list, but
// only in this spelling. One bad line spoils the whole reply: in "wrong_types" the banner line is
// fine, yet no banner is returned. The binary case gives its length because it begins with a zero
// byte.
INSTANTIATE_TEST_SUITE_P(
    Replies, MediationIdReplyTest,
    testing::Values(
        ReplyCase{"two_lists", kBanners + "\n" + kIds, MediationIdReply::Kind::Ids, 1, 2},
        ReplyCase{"crlf_and_a_third_line", kBanners + "\r\n" + kIds + "\r\n\n",
                  MediationIdReply::Kind::Ids, 1, 2},
        ReplyCase{"failed", "Signature Failed", MediationIdReply::Kind::Refused},
        ReplyCase{"invalid_anywhere", kBanners + "\nInvalid project",
                  MediationIdReply::Kind::Refused},
        ReplyCase{"lower_case_is_no_refusal", "invalid", MediationIdReply::Kind::Unreadable},
        ReplyCase{"no_data", "No Data", MediationIdReply::Kind::NoData},
        ReplyCase{"one_line", kBanners, MediationIdReply::Kind::Unreadable},
        ReplyCase{"empty", "", MediationIdReply::Kind::Unreadable},
        ReplyCase{"second_not_json", kBanners + "\n<html>", MediationIdReply::Kind::Unreadable},
        ReplyCase{"wrong_types", kBanners + "\n" + R"({"Data":[{"Platform":1}]})",
                  MediationIdReply::Kind::Unreadable},
        ReplyCase{"data_not_a_list",
                  R"({"Data":5})"
                  "\n" +
                      kIds,
                  MediationIdReply::Kind::Unreadable},
        ReplyCase{"binary", std::string("\x00\xff\n\x01", 4), MediationIdReply::Kind::Unreadable}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
