// Share, review and the answers of the services on later frames, headless, and a recording
// fake in place of the alerts.
#include <gmock/gmock.h>

#include "platform/core/application.h"
#include "platform/services/clipboard_share_sheet.h"
#include "platform/services/desktop_url_opener.h"
#include "platform/services/main_thread_calls.h"
#include "platform/services/review_prompt.h"
#include "platform/services/share_sheet.h"
#include "platform/services/url_opener.h"
#include "platform/ui/input.h"
#include "support/engine_fixture.h"
#include "support/recording_services.h"

using namespace engine;
using services::ShareResult;
using testing::ElementsAre;

namespace {

using NativeServicesTest = testing_support::EngineTest;

TEST_F(NativeServicesTest, EachFormOfTheGameGetsItsOwnImplementations) {
    // Headless runs must never start the desktop's opener or touch the clipboard.
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        Application::SetHeadless(headless);
        Engine& e = engine();
        // Removing the services makes Get create them anew under the mode just set.
        e.services().Remove<services::UrlOpener>();
        e.services().Remove<services::ShareSheet>();
        e.services().Remove<services::ReviewPrompt>();
        auto* opener = &e.services().Get<services::UrlOpener>();
        auto* sheet = &e.services().Get<services::ShareSheet>();
        auto* review = &e.services().Get<services::ReviewPrompt>();
        // Each class is checked in both modes: it must be there in its own and absent in the
        // other.
        EXPECT_EQ(dynamic_cast<services::LoggedUrlOpener*>(opener) != nullptr, headless);
        EXPECT_EQ(dynamic_cast<services::DesktopUrlOpener*>(opener) != nullptr, !headless);
        EXPECT_EQ(dynamic_cast<services::LoggedShareSheet*>(sheet) != nullptr, headless);
        EXPECT_EQ(dynamic_cast<services::ClipboardShareSheet*>(sheet) != nullptr, !headless);
        EXPECT_EQ(dynamic_cast<services::LoggedReviewPrompt*>(review) != nullptr, headless);
        EXPECT_EQ(dynamic_cast<services::InGameReviewPrompt*>(review) != nullptr, !headless);
    }
    // The mode is static and would otherwise stay on window for later tests.
    Application::SetHeadless(true);
}

TEST_F(NativeServicesTest, HeadlessServicesLogWhatTheyWouldHaveShown) {
    struct Case {
        const char* what;
        std::function<void(Engine&)> call;
        // The complete message, compared for equality. The line break in the shared text is
        // expected as a backslash and an n, so that one share stays one line in the log.
        std::string line;
    };
    const Case cases[] = {
        {"share",
         [](Engine& e) {
             e.services().Get<services::ShareSheet>().Share(
                 "Ricochet Duel\n Get this game now , It is awesome !https://example.com/app");
         },
         "Share: Ricochet Duel\\n Get this game now , It is awesome !https://example.com/app"},
        {"review", [](Engine& e) { e.services().Get<services::ReviewPrompt>().Request(); },
         "Review prompt"},
        {"link",
         [](Engine& e) { e.services().Get<services::UrlOpener>().Open("https://example.com/x"); },
         "OpenURL: https://example.com/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count before the call shows that it adds exactly one entry, whatever was logged
        // earlier.
        const size_t before = log().Entries().size();
        c.call(engine());
        ASSERT_EQ(log().Entries().size(), before + 1);
        EXPECT_EQ(log().Entries().back().message, c.line);
        EXPECT_EQ(log().Entries().back().level, LogLevel::Info);
    }
}

TEST_F(NativeServicesTest, ShareAnswersOnTheNextFrameAndOnlyWhileItsOwnerLives) {
    auto& sheet = engine().services().Get<services::ShareSheet>();
    std::vector<ShareResult> results;
    sheet.Share("hello", [&](ShareResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty()) << "never inside Share";
    Step();
    EXPECT_THAT(results, ElementsAre(ShareResult::Completed));

    GameObject* owner = GameObject::Create("Menu");
    sheet.Share(
        "again", [&](ShareResult r) { results.push_back(r); }, owner);
    Destroy(owner);
    // The first answer is already in the list, so a size of 1 after these frames means that the
    // second one was dropped with its owner.
    Step(2);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(NativeServicesTest, CallsPostedDuringTheInputPhaseWaitForTheNextFrame) {
    // The input listener (a UI click, say) runs in the same phase as the queue, before it.
    std::vector<long> ranIn;
    long postedIn = -1;
    // The listener must be registered before the queue is constructed to run ahead of it, so it
    // reaches the queue through a pointer filled in afterwards.
    services::MainThreadCalls* queue = nullptr;
    Input::AddFrameListener([&] {
        // Posts once, in frame 2. The queue still has its turn in that frame, so one that ran
        // everything it holds would record 2 and not 3.
        if (Time::frameCount() == 2) {
            postedIn = Time::frameCount();
            queue->Post([&] { ranIn.push_back(Time::frameCount()); });
        }
    });
    services::MainThreadCalls calls(engine());
    queue = &calls;
    Step(4);
    EXPECT_EQ(postedIn, 2);
    EXPECT_THAT(ranIn, ElementsAre(3));
}

TEST_F(NativeServicesTest, ProvidedFakeTakesTheAlertsOfTheWindowReviewPrompt) {
    // Provided before the request, because the prompt takes its alerts from the engine's services.
    // The prompt itself is built directly, so the headless mode does not swap it for the logging
    // one.
    auto& alerts = engine().services().Provide<services::AlertDialogs>(
        std::make_unique<testing_support::RecordingAlerts>());
    services::InGameReviewPrompt prompt(engine());
    prompt.Request();
    ASSERT_THAT(alerts.titles(), ElementsAre("Enjoying Ricochet Duel?"));
    std::vector<std::string> labels;
    for (const auto& b : alerts.shown[0].buttons) labels.push_back(b.label);
    EXPECT_THAT(labels,
                ElementsAre("1 \u2605", "2 \u2605", "3 \u2605", "4 \u2605", "5 \u2605", "Later"));
    // An empty callback means that this button rates nothing.
    EXPECT_FALSE(alerts.shown[0].buttons.back().onPress) << "Later only closes";
    // Pressing the fourth star has to run the callback made for it, which logs the rating 4.
    EXPECT_TRUE(alerts.Press("4 \u2605"));
    EXPECT_TRUE(log().Contains("Review: rated 4 of 5"));
}

}  // namespace
