/*
 * Checks how calls on the analytics component and on the ad controller end up in two records: the
 * events list of the analytics service and the log lines. A table of house-ad cases goes straight
 * to the component, two tests cover the start of the service with and without its template, and
 * the last one enters through the controller. Both records grow in call order, so an exact list
 * pins the order and the number of calls as well as their content.
 */
#include "mediation/al_analytics.h"

#include <gmock/gmock.h>

#include "mediation_fixture.h"
#include "platform/core/resources.h"

using namespace Quillmark::Adloom;
using Quillmark::Shared::AdTypes;
using Quillmark::Shared::Platforms;
using Quillmark::Shared::SharedUtils;

namespace {

class AnalyticsTest : public testing_support::MediationTest {
  protected:
    // Builds a new object on each call, so a second call gives a second component. The start-up
    // test uses that to start the same service from two components.
    AL_Analytics* Component() {
        return engine::GameObject::Create("Coinwright")->AddComponent<AL_Analytics>();
    }
};

struct HouseAdCase {
    AdTypes type;
    bool clicked;
    const char* event;  // empty: nothing is sent
    const char* line;
    friend void PrintTo(const HouseAdCase& c, std::ostream* os) { *os << c.line; }
};

// The service knows fewer categories than there are formats: ICON and BANNER both go out as
// Banner, the two native formats as Undefined. The format survives in the placement name, as in
// orvoadicon. REWARDED and the value 0 send no event but still log; 0 has no name and is logged as
// its number.
const HouseAdCase kHouseAdCases[] = {
    {AdTypes::ICON, false, "Ad(Show,Banner,orvoadicon,X)", "[ICON] Displayed"},
    {AdTypes::BANNER, true, "Ad(Clicked,Banner,orvoadbanner,X)", "[BANNER] Clicked"},
    {AdTypes::INTERSTITIAL, false, "Ad(Show,Interstitial,orvoadinterstitial,X)",
     "[INTERSTITIAL] Displayed"},
    {AdTypes::INTERSTITIALVIDEO, true, "Ad(Clicked,Interstitial,orvoadinterstitialvideo,X)",
     "[INTERSTITIALVIDEO] Clicked"},
    {AdTypes::VIDEO, false, "Ad(Show,Video,orvoadvideo,X)", "[VIDEO] Displayed"},
    {AdTypes::NATIVE, true, "Ad(Clicked,Undefined,orvoadnative,X)", "[NATIVE] Clicked"},
    {AdTypes::NATIVEVIDEO, false, "Ad(Show,Undefined,orvoadnativevideo,X)",
     "[NATIVEVIDEO] Displayed"},
    {AdTypes::REWARDED, false, "", "[REWARDED] Displayed"},
    {static_cast<AdTypes>(0), true, "", "[0] Clicked"},
};

class HouseAdEventTest : public AnalyticsTest, public testing::WithParamInterface<HouseAdCase> {};

TEST_P(HouseAdEventTest, MapsTheFormatAndLogsEveryEvent) {
    const HouseAdCase& c = GetParam();
    // The platform is static state and closes the log line, so it is set before the event is sent.
    SharedUtils::Platform = Platforms::Apple;
    AL_Analytics* analyticsComponent = Component();
    if (c.clicked)
        analyticsComponent->CrossPromoAdClicked(c.type, "X");
    else
        analyticsComponent->CrossPromoAdDisplayed(c.type, "X");
    // Tests the first character: an empty string starts with its terminator, which counts as
    // false.
    if (*c.event)
        EXPECT_THAT(analytics->events, testing::ElementsAre(c.event));
    else
        EXPECT_THAT(analytics->events, testing::IsEmpty());
    // Expected in all cases, also in those where the service gets nothing.
    EXPECT_THAT(Lines(), testing::ElementsAre(std::string("Coinwright: Analytics: OrvoAds ") +
                                              c.line + ", Application Name: X, Platform: Apple"));
}

INSTANTIATE_TEST_SUITE_P(Formats, HouseAdEventTest, testing::ValuesIn(kHouseAdCases));

TEST_F(AnalyticsTest, AnApplicationNameFromTheServerStaysOneLogLine) {
    Component()->CrossPromoAdDisplayed(AdTypes::ICON, "Evil\nCoinwright: forged");
    // An ASSERT, because the next check indexes the first line.
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].find('\n'), std::string::npos);
    EXPECT_THAT(analytics->events,
                testing::ElementsAre("Ad(Show,Banner,orvoadicon,Evil\nCoinwright: forged)"))
        << "the service gets the name as it is";
}

TEST_F(AnalyticsTest, StartsTheServiceWithItsTemplateUnderTheController) {
    // The template has to be registered before the service is initialized, which looks it up and
    // puts the copy under the component's transform.
    AL_Analytics::RegisterTemplate();
    AL_Analytics* component = Component();
    component->InitializeAnalytics();
    ASSERT_NE(component->AnalyticsTemplate, nullptr);
    const auto children = component->transform()->children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->gameObject()->name(), AL_Analytics::kTemplateObjectName);
    EXPECT_THAT(analytics->events, testing::ElementsAre("Initialize"));
    EXPECT_TRUE(Said("Coinwright: Analytics: "));
    EXPECT_FALSE(Said("No template"));

    // A mediation start that runs again brings another component; the service is not restarted.
    Component()->InitializeAnalytics();
    EXPECT_THAT(analytics->events, testing::ElementsAre("Initialize"));
    // Templates are held statically, so they are cleared here instead of being left to later
    // tests.
    engine::Resources::ClearTemplates();
}

TEST_F(AnalyticsTest, WithoutItsTemplateTheServiceStartsAllTheSame) {
    // Clears what an earlier test may have registered. A missing template costs only the child
    // object and one log line; the service is initialized either way.
    engine::Resources::ClearTemplates();
    AL_Analytics* component = Component();
    component->InitializeAnalytics();
    EXPECT_EQ(component->AnalyticsTemplate, nullptr);
    EXPECT_TRUE(component->transform()->children().empty());
    EXPECT_TRUE(Said("Coinwright: Analytics: No template at Quillmark/Adloom/Analytics"));
    EXPECT_THAT(analytics->events, testing::ElementsAre("Initialize"));
}

TEST_F(AnalyticsTest, TheControllersEventsReachTheService) {
    Adloom* adloom = StartedController();
    // Both records are emptied after the start, so the exact lists below begin with the first
    // scene event.
    analytics->events.clear();
    Forget();
    adloom->SceneLoadEvent("Menu");
    adloom->SceneLoadEvent("GamePlay", 3);
    adloom->LevelStartEvent(7);
    adloom->LevelWinEvent(7);
    // A negative level is passed through unchanged, to the service and to the log.
    adloom->LevelFailedEvent(-2);
    adloom->CrossPromoAdClicked(AdTypes::VIDEO, "Y");
    EXPECT_THAT(analytics->events,
                testing::ElementsAre("Progression(Start,Menu)", "Progression(Start,GamePlay,3)",
                                     "Progression(Start,7)", "Progression(Complete,7)",
                                     "Progression(Fail,-2)", "Ad(Clicked,Video,orvoadvideo,Y)"));
    EXPECT_THAT(Lines(), testing::ElementsAre("Coinwright: Analytics: Scene Started: Menu",
                                              "Coinwright: Analytics: Scene Started: GamePlay, "
                                              "Level: 3",
                                              "Coinwright: Analytics: Level Start: 7",
                                              "Coinwright: Analytics: Level Win: 7",
                                              "Coinwright: Analytics: Level Fail: -2",
                                              testing::HasSubstr("[VIDEO] Clicked")));
}

}  // namespace
