// The random store rating: its label's arithmetic and the ranges of both draws.
#include "houseads/views/orvo_utils.h"

#include <gmock/gmock.h>

#include <regex>
#include <set>

#include "house_ad_view_fixture.h"

using namespace house_ad_test;
using Quillmark::OrvoAds::OrvoUtils;

namespace {

// Checks the made-up store rating at two levels. The label's formatting is compared with fixed
// numbers, and the random draws of stars and count are repeated to test their limits and their
// spread. The last test goes through a banner, whose repeated fills have to show fresh draws.
TEST(OrvoUtilsTest, CountLabelIsTruncatedToOneDecimalOfThousands) {
    struct Case {
        int n;
        const char* label;
    };
    // 1999 tells truncation from rounding, which would give 2.0K. 16099 and 16100 lie on either
    // side of a tenth, so an inexact division that falls just short of 16.1 would show up.
    for (const Case& c : {Case{1000, "(1.0K)"}, Case{1999, "(1.9K)"}, Case{12345, "(12.3K)"},
                          Case{99999, "(99.9K)"}, Case{16100, "(16.1K)"}, Case{16099, "(16.0K)"}})
        EXPECT_EQ(OrvoUtils::FormatRatingValue(c.n), c.label) << c.n;
}

class RatingDrawTest : public testing_support::EngineTest {};

TEST_F(RatingDrawTest, DrawsStayInTheirRangesAndVary) {
    const std::regex label(R"(\((\d{1,2})\.(\d)K\))");
    std::set<std::string> labels;
    std::set<float> fills;
    for (int i = 0; i < 2000; ++i) {
        const float fill = OrvoUtils::GetAppRatingFill();
        ASSERT_GE(fill, 0.85f);
        ASSERT_LE(fill, 0.95f);
        fills.insert(fill);
        const std::string value = OrvoUtils::GetAppRatingValue();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(value, m, label)) << value;
        const int whole = std::stoi(m[1]);
        // The pattern already limits the whole part to two digits, so this check mainly rejects a
        // count below one thousand, such as "(0.5K)".
        ASSERT_TRUE(whole >= 1 && whole <= 99) << value;
        labels.insert(value);
    }
    // Labels from 1.0K to 99.9K allow 990 different texts, so 500 among 2000 draws is a loose
    // bound that still catches a draw stuck in a narrow range.
    EXPECT_GT(fills.size(), 1000u);
    EXPECT_GT(labels.size(), 500u);
}

// Each fill draws the rating afresh: it does not come from the catalogue.
TEST_F(HouseAdViewTest, EveryFillDrawsANewRating) {
    auto* banner = Build<OrvoAdsBanner>(AdTypes::BANNER);
    std::set<std::string> labels;
    std::set<float> fills;
    for (int i = 0; i < 20; ++i) {
        banner->CreateAd(Picture(8, 8), "Pebble Rush", "Skip!", "https://example.com/p");
        labels.insert(banner->Components.RateStarsValue->text);
        fills.insert(banner->Components.RateStarsFill->fillAmount());
        EXPECT_GE(banner->Components.RateStarsFill->fillAmount(), 0.85f);
        EXPECT_LE(banner->Components.RateStarsFill->fillAmount(), 0.95f);
    }
    // At least 16 of the 20 fills must differ, which leaves room for a few chance repeats.
    EXPECT_GT(labels.size(), 15u);
    EXPECT_GT(fills.size(), 15u);
}

}  // namespace
