/*
 * Follows the text replies about promoted projects until they become the catalogue the ads are
 * chosen from. One reply gives project ids and promo lines, another gives link records, and
 * BuildCatalogue joins the three into one entry per listed id plus a list per kind of ad. Those
 * lists hold positions in adData, not project ids. Links that point outside their project's own
 * folder are dropped on the way and reported. Everything works on strings in memory, so the cases
 * cover damaged replies as easily as good ones.
 */
#include "houseads/cross_promo_replies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quillmark::OrvoAds;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// ---- the project list --------------------------------------------------------------------------

struct ListCase {
    // Becomes part of the test's name, so it must be unique in the suite and use letters, digits
    // and underscores.
    const char* name;
    std::string body;
    ProjectListReply::Kind kind;
    std::vector<int32_t> projects;
    // Counts the entries read from the second line, including one whose message is null.
    size_t promoLines;
    // Prints the name instead of the body, which can hold raw control bytes.
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class ProjectListTest : public testing::TestWithParam<ListCase> {};

TEST_P(ProjectListTest, Classifies) {
    const ListCase& c = GetParam();
    const ProjectListReply reply = ReadProjectListReply(c.body);
    EXPECT_EQ(reply.kind, c.kind) << reply.error;
    EXPECT_EQ(reply.projects, c.projects);
    EXPECT_EQ(reply.promoTexts.size(), c.promoLines);
    // An error text goes with Unreadable and with no other kind: a refusal or a missing promotion
    // is a valid answer and leaves it empty.
    EXPECT_EQ(reply.kind == ProjectListReply::Kind::Unreadable, !reply.error.empty());
}

// Two JSON documents, one per line: the ids first, then the promo texts. Both texts belong to 40,
// so 17 is a project without any.
const std::string kTwoLines =
    "{\"Data\":[{\"Id\":40},{\"Id\":17}]}\n"
    "{\"Data\":[{\"Project\":40,\"PromoMessage\":\"Jump!\"},{\"Project\":40,\"PromoMessage\":"
    "\"Run\"}]}";

// The refusal and no-promotion phrases count wherever they stand in the body, ahead of the JSON:
// "failed_anywhere" has two good lines and a third that would otherwise be ignored, yet is
// Refused. After that, both lines must be readable, and one bad element spoils the whole reply
// instead of being skipped. 4294967296 is 2^32 and would become 0 if cut to 32 bits, so it makes
// the reply Unreadable.
INSTANTIATE_TEST_SUITE_P(
    Replies, ProjectListTest,
    testing::Values(
        ListCase{"ids_renamed", kTwoLines, ProjectListReply::Kind::Projects, {40, 17}, 2},
        ListCase{"already_project",
                 "{\"Data\":[{\"Project\":5}]}\n{\"Data\":[]}",
                 ProjectListReply::Kind::Projects,
                 {5},
                 0},
        ListCase{"third_line_ignored",
                 kTwoLines + "\ngarbage",
                 ProjectListReply::Kind::Projects,
                 {40, 17},
                 2},
        ListCase{"null_value_is_absent",
                 "{\"Data\":[{\"Id\":3}]}\n{\"Data\":[{\"Project\":3,\"PromoMessage\":null}]}",
                 ProjectListReply::Kind::Projects,
                 {3},
                 1},
        ListCase{
            "empty_list", "{\"Data\":[]}\n{\"Data\":[]}", ProjectListReply::Kind::Projects, {}, 0},
        ListCase{"no_promo_anywhere",
                 "{\"Data\":[{\"Id\":40,\"x\":\"No Promo Message Synced\"}]}\n{\"Data\":[]}",
                 ProjectListReply::Kind::NoPromotion,
                 {},
                 0},
        ListCase{"no_promo_alone",
                 "No Promo Message Synced",
                 ProjectListReply::Kind::NoPromotion,
                 {},
                 0},
        ListCase{"refused", "Sorry, Invalid signature", ProjectListReply::Kind::Refused, {}, 0},
        ListCase{"failed_anywhere", kTwoLines + "\nFAILED", ProjectListReply::Kind::Refused, {}, 0},
        ListCase{"one_line", "{\"Data\":[{\"Id\":40}]}", ProjectListReply::Kind::Unreadable, {}, 0},
        ListCase{"empty", "", ProjectListReply::Kind::Unreadable, {}, 0},
        ListCase{"second_line_missing_data",
                 "{\"Data\":[{\"Id\":40}]}\n{}",
                 ProjectListReply::Kind::Unreadable,
                 {},
                 0},
        ListCase{"id_as_text",
                 "{\"Data\":[{\"Id\":\"40\"}]}\n{\"Data\":[]}",
                 ProjectListReply::Kind::Unreadable,
                 {},
                 0},
        ListCase{"id_out_of_range",
                 "{\"Data\":[{\"Id\":4294967296}]}\n{\"Data\":[]}",
                 ProjectListReply::Kind::Unreadable,
                 {},
                 0},
        ListCase{"data_not_a_list",
                 "{\"Data\":{\"Id\":4}}\n{\"Data\":[]}",
                 ProjectListReply::Kind::Unreadable,
                 {},
                 0},
        ListCase{"element_not_an_object",
                 "{\"Data\":[4]}\n{\"Data\":[]}",
                 ProjectListReply::Kind::Unreadable,
                 {},
                 0},
        ListCase{"truncated",
                 "{\"Data\":[{\"Id\":40}]}\n{\"Data\":[{\"Proj",
                 ProjectListReply::Kind::Unreadable,
                 {},
                 0},
        ListCase{"binary",
                 std::string("\x00\xff\n\x1b[2J", 6),
                 ProjectListReply::Kind::Unreadable,
                 {},
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The ids run from 0 in order, so the last one kept must be the bound minus 1: the list is cut at
// its end. The ten beyond it are counted, and the reply still reads as Projects.
TEST(ProjectListBoundsTest, AHugeListIsCutToTheBound) {
    std::string ids;
    for (size_t i = 0; i < kMaxPromotedProjects + 10; ++i)
        ids += (i ? "," : "") + std::string("{\"Id\":") + std::to_string(i) + "}";
    const auto reply = ReadProjectListReply("{\"Data\":[" + ids + "]}\n{\"Data\":[]}");
    ASSERT_EQ(reply.kind, ProjectListReply::Kind::Projects);
    EXPECT_EQ(reply.projects.size(), kMaxPromotedProjects);
    EXPECT_EQ(reply.droppedProjects, 10u);
    EXPECT_EQ(reply.projects.back(), static_cast<int32_t>(kMaxPromotedProjects - 1));
}

// ---- the creative links ------------------------------------------------------------------------

TEST(AdLinkReplyTest, ReadsRecordsAndRefusesGarbage) {
    // Unknown fields such as "Extra" are passed over, even when they hold a list. The second
    // record has no Name and a null FileLink, and both read as empty text.
    const auto links = ReadAdLinkReply(
        R"({"Data":[{"Name":"A","Project":4,"AdType":1,"FileLink":"4/i.png","DownloadLink":"u",)"
        R"("Extra":[1,2]},{"Project":4,"AdType":2,"FileLink":null}]})");
    ASSERT_EQ(links.kind, AdLinkReply::Kind::Links) << links.error;
    ASSERT_EQ(links.urls.size(), 2u);
    EXPECT_EQ(links.urls[0].FileLink, "4/i.png");
    EXPECT_EQ(links.urls[1].Name, "");
    EXPECT_EQ(links.urls[1].FileLink, "");

    EXPECT_EQ(ReadAdLinkReply("Sorry, Invalid request").kind, AdLinkReply::Kind::Refused);
    // A field of the wrong type makes the whole reply unreadable, and no records are handed out
    // with the error, so a caller cannot go on with half a list.
    for (const char* bad : {"", "[]", "{\"Data\":5}", "{\"Data\":[{\"AdType\":\"1\"}]}",
                            "{\"Data\":[{\"FileLink\":7}]}", "{\"Data\":[{\"Proj"}) {
        const auto r = ReadAdLinkReply(bad);
        EXPECT_EQ(r.kind, AdLinkReply::Kind::Unreadable) << bad;
        EXPECT_FALSE(r.error.empty()) << bad;
        EXPECT_THAT(r.urls, IsEmpty()) << bad;
    }
}

// ---- link checks -------------------------------------------------------------------------------

struct LinkCase {
    const char* name;
    std::string link;
    bool accepted;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class CreativeLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(CreativeLinkTest, OnlyFilesInsideTheProjectsOwnFolder) {
    const LinkCase& c = GetParam();
    // RefuseCreativeLink returns the reason for refusing, so empty text means accepted. The
    // project is 40 in all cases.
    EXPECT_EQ(RefuseCreativeLink(c.link, 40).empty(), c.accepted) << c.link;
}

// A link must begin with the id exactly as written, then a slash and a file: "040" is refused
// although it is the same number. Dots are refused as a whole path part, "." or "..", but allowed
// inside a name. The length 16 in the "nul" case keeps the zero byte and the ".txt" behind it,
// which would otherwise be lost from the test string.
INSTANTIATE_TEST_SUITE_P(
    Links, CreativeLinkTest,
    testing::Values(
        LinkCase{"file_in_folder", "40/icon.png", true},
        LinkCase{"deeper", "40/land/icon.png", true},
        LinkCase{"dots_inside_a_name", "40/..icon..png", true}, LinkCase{"empty", "", false},
        LinkCase{"folder_only", "40", false}, LinkCase{"folder_with_slash", "40/", false},
        LinkCase{"other_project", "41/icon.png", false},
        LinkCase{"leading_zero", "040/icon.png", false},
        LinkCase{"save_file", "SavedGame.json", false}, LinkCase{"absolute", "/40/icon.png", false},
        LinkCase{"climbs", "40/../SavedGame.json", false},
        LinkCase{"climbs_to_other", "40/../41/icon.png", false},
        LinkCase{"dot", "40/./icon.png", false}, LinkCase{"double_slash", "40//icon.png", false},
        LinkCase{"backslash", "40\\..\\x", false},
        LinkCase{"nul", std::string("40/icon.png\0.txt", 16), false},
        LinkCase{"newline", "40/icon\n.png", false},
        LinkCase{"escape", "40/\x1b[2Jicon.png", false},
        LinkCase{"delete_char", "40/icon\x7f.png", false},
        LinkCase{"too_long", "40/" + std::string(kMaxLinkLength, 'a'), false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the catalogue -----------------------------------------------------------------------------

CrossPromoURL Record(int32_t project, int32_t adType, std::string link, std::string name = "",
                     std::string store = "") {
    // The order differs from the parameters: the record starts with the name, while the helper
    // puts project and type first so that the two texts can be left out.
    return {std::move(name), project, adType, std::move(link), std::move(store)};
}

TEST(CatalogueTest, ListsHoldPositionsAndTheFirstRecordNamesTheProject) {
    const std::vector<CrossPromoURL> url = {
        Record(23, 4, "23/v.mp4", "Twenty-three", "store23"),
        Record(23, 1, "23/i.png", "other name", "other store"),
        Record(17, 2, "17/a.jpg", "Seventeen", "store17"),
        Record(23, 7, "23/iv.mp4"),
        Record(17, 9, "17/unknown.bin"),
    };
    // Positions come from the order of the ids, not of the records: 40 is 0, 17 is 1 and 23 is 2.
    // A project can stand in more than one list, as 23 does in IconAds and BannerAds with a single
    // icon.
    const auto c = BuildCatalogue({40, 17, 23}, {{23, "line"}}, url);
    ASSERT_EQ(c.adData.size(), 3u);
    EXPECT_THAT(c.IconAds, ElementsAre(2));
    EXPECT_THAT(c.BannerAds, ElementsAre(2));
    EXPECT_THAT(c.InterstitialAds, ElementsAre(1));
    EXPECT_THAT(c.NativeAds, ElementsAre(1));
    EXPECT_THAT(c.VideoAds, ElementsAre(2));
    EXPECT_THAT(c.InterstitialVideoAds, ElementsAre(2));
    EXPECT_THAT(c.NativeVideoAds, ElementsAre(2));
    // Listed but without records: an entry with only its id.
    EXPECT_EQ(c.adData[0].project, 40);
    EXPECT_EQ(c.adData[0].name, "");
    // Absent, not an empty list, so code that reads the lines has to test for them first.
    EXPECT_FALSE(c.adData[0].promoMessage.has_value());
    // Name and store link from the first record of any kind: here a video record.
    EXPECT_EQ(c.adData[2].name, "Twenty-three");
    EXPECT_EQ(c.adData[2].downloadLink, "store23");
    EXPECT_EQ(c.adData[2].iconFileLink, "23/i.png");
    EXPECT_THAT(c.adData[2].videoFileLink, ElementsAre("23/v.mp4"));
    EXPECT_THAT(c.adData[2].interstitialVideoLink, ElementsAre("23/iv.mp4"));
    ASSERT_TRUE(c.adData[2].promoMessage.has_value());
    EXPECT_THAT(*c.adData[2].promoMessage, ElementsAre("line"));
    // Another project's promo lines are not borrowed.
    EXPECT_FALSE(c.adData[1].promoMessage.has_value());
    EXPECT_EQ(c.adData[2].interstitialFileCounter, -1);
}

TEST(CatalogueTest, LaterIconsOverwriteAndEmptyLinksMakeNoProjectEligible) {
    const std::vector<CrossPromoURL> url = {
        Record(5, 1, "5/first.png"),
        Record(5, 1, ""),
        Record(5, 2, ""),
        Record(5, 2, "5/b.jpg"),
        Record(6, 1, "6/a.png"),
        Record(6, 1, "6/b.png"),
        Record(7, 2, ""),
    };
    // Eligibility and the stored icon are separate. Project 5 enters IconAds through its first
    // icon and stays there after the empty link overwrites iconFileLink, so a reader of IconAds
    // can meet an empty icon link. Project 6 has two icons but appears once.
    const auto c = BuildCatalogue({5, 6, 7}, {}, url);
    EXPECT_EQ(c.adData[0].iconFileLink, "") << "the later, empty icon link wins";
    EXPECT_EQ(c.adData[1].iconFileLink, "6/b.png");
    EXPECT_THAT(c.IconAds, ElementsAre(0, 1)) << "each position once; the earlier icon counts";
    // Empty links keep their place in the file list, so an index can lead to one. Project 7 has
    // nothing but an empty link, which is stored but does not put it into InterstitialAds.
    EXPECT_THAT(c.adData[0].interstitialFileLink, ElementsAre("", "5/b.jpg"));
    EXPECT_THAT(c.adData[2].interstitialFileLink, ElementsAre(""));
    EXPECT_THAT(c.InterstitialAds, ElementsAre(0));
}

TEST(CatalogueTest, RefusedLinksFeedNothingAndAreReportedOnce) {
    const std::vector<CrossPromoURL> url = {
        Record(5, 1, "5/icon.png", "Five"), Record(5, 1, "../SavedGame.json"),
        Record(5, 2, "6/theirs.jpg"),       Record(5, 2, "5/mine.jpg"),
        Record(5, 7, "5/../../x.mp4"),      Record(5, 4, "/etc/passwd"),
    };
    // The id is listed twice on purpose: both entries receive the records, which is why
    // InterstitialAds holds 0 and 1. The four bad links are still reported once each, not once per
    // entry.
    const auto c = BuildCatalogue({5, 5}, {}, url);
    ASSERT_EQ(c.adData.size(), 2u);
    EXPECT_EQ(c.adData[0].iconFileLink, "5/icon.png") << "a refused icon replaces nothing";
    EXPECT_THAT(c.adData[0].interstitialFileLink, ElementsAre("5/mine.jpg"));
    EXPECT_THAT(c.adData[0].interstitialVideoLink, IsEmpty());
    EXPECT_THAT(c.adData[0].videoFileLink, IsEmpty());
    EXPECT_THAT(c.InterstitialVideoAds, IsEmpty());
    EXPECT_THAT(c.VideoAds, IsEmpty());
    EXPECT_THAT(c.InterstitialAds, ElementsAre(0, 1));
    ASSERT_EQ(c.refused.size(), 4u);
    // Refused links are reported in the order of the records.
    EXPECT_EQ(c.refused[0].link, "../SavedGame.json");
    EXPECT_EQ(c.refused[1].link, "6/theirs.jpg");
}

TEST(CatalogueTest, PromoLinesKeepTheirOrderAndNoneMeansAbsent) {
    const std::vector<PromoText> texts = {{1, "a"}, {2, "x"}, {1, "b"}, {1, ""}};
    const auto lines = GetPromoMessages(1, texts);
    // Empty lines are kept too, so project 1 has three. A project without any line gives no value
    // at all, which differs from an empty list.
    ASSERT_TRUE(lines.has_value());
    EXPECT_THAT(*lines, ElementsAre("a", "b", ""));
    EXPECT_FALSE(GetPromoMessages(3, texts).has_value());
    // Both project and type must match: "2/b" belongs to another project and "1/c" to another
    // type. The empty link matches and is kept, as in the catalogue.
    EXPECT_THAT(
        GetLinks(1, 2,
                 {Record(1, 2, "1/a"), Record(2, 2, "2/b"), Record(1, 4, "1/c"), Record(1, 2, "")}),
        ElementsAre("1/a", ""));
}

}  // namespace
