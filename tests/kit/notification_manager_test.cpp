// The launch's reminder: the sequence against a recording service, the picked message, the one
// live manager, and a first and a later launch against the desktop service and its file.
#include <gmock/gmock.h>

#include <optional>
#include <set>

#include "game/scenes.h"
#include "kit/notifications/lumo_notification_manager.h"
#include "platform/core/application.h"
#include "platform/data/json_mapper.h"
#include "platform/data/preference_store.h"
#include "platform/services/desktop_notifications.h"
#include "support/kit_fixture.h"
#include "support/recording_notifications.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_NotificationManager;
using Quillmark::Shared::SharedUtils;
using services::NotificationPermission;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::RecordingNotifications;

namespace {

const std::vector<std::string> kMessages = {"Come back!", "Your team waits.", "One more duel?",
                                            "The arena is ready.", "Bounce back in."};

// Tests that call UseFake() before Make() read the manager's requests from the recording service;
// the desktop test leaves the fake out and reads the service's file instead.
class NotificationManagerTest : public testing_support::KitTest {
  protected:
    NotificationManagerTest() { SharedUtils::EnableLogs = true; }
    // The preference store is static and outlives the fixture. One test writes a refused
    // permission into it, so the destructor reloads it before the next test starts.
    ~NotificationManagerTest() override { data::PreferenceStore::Reload(); }

    // The next launch on the same data directory, with the kit's log on; LogCount counts from
    // here.
    void NewLaunch() {
        // The order matters: the log flag is set after the reset so that it ends up on whatever
        // the reset does to it, and logFrom_ is taken last so that lines logged while resetting
        // are not counted.
        ResetRun();
        data::PreferenceStore::Reload();
        SharedUtils::EnableLogs = true;
        logFrom_ = log().Entries().size();
    }

    // The service registry takes ownership of the fake, so the returned reference is a borrowed
    // one. Tests that loop over launches ask for a new fake after each NewLaunch().
    RecordingNotifications& UseFake() {
        return engine().services().Provide<services::LocalNotifications>(
            std::make_unique<RecordingNotifications>());
    }
    Lumo_NotificationManager* Make(std::vector<std::string> messages = kMessages, double hours = 24,
                                   const std::string& name = "Notifications") {
        // The scope stays open until the return, so the messages and the interval are already in
        // place when it closes.
        Engine::BuildScope scope;
        auto* m = GameObject::Create(name)->AddComponent<Lumo_NotificationManager>();
        m->Messages = std::move(messages);
        m->TimeValue = hours;
        return m;
    }
    // The bodies a fresh manager picks over `count` schedules, with the run seeded by `seed`.
    std::vector<std::string> Picks(uint64_t seed, std::vector<std::string> messages, int count) {
        // The seed is set after the reset and before the manager exists, so both the manager and
        // the game numbers drawn afterwards start from a known state.
        NewLaunch();
        Random::InitState(seed);
        auto& fake = UseFake();
        auto* m = Make(std::move(messages));
        // No frame is stepped first, so the manager's own start-up sequence adds nothing and the
        // result holds one body per call. With a count of 0 this still seeds the run and builds a
        // manager, which gameDraws relies on.
        for (int i = 0; i < count; ++i) m->ScheduleNotification();
        std::vector<std::string> bodies;
        for (const auto& r : fake.scheduled) bodies.push_back(r.body);
        return bodies;
    }
    // Compares whole messages, so a line with extra text at its end does not count. Entries of
    // earlier launches stay in the log and are skipped through logFrom_.
    int LogCount(const std::string& line) const {
        int n = 0;
        for (size_t i = logFrom_; i < log().Entries().size(); ++i)
            n += log().Entries()[i].message == line;
        return n;
    }

  private:
    size_t logFrom_ = 0;
};

// An undetermined status makes the manager ask for permission and schedule at once without
// waiting; a grant then schedules a second time. So undetermined then granted gives 2 requests,
// while a refusal, a provisional grant, a failed request or a status settled earlier gives 1.
TEST_F(NotificationManagerTest, TheLaunchFollowsThePermissionStatus) {
    using P = NotificationPermission;
    struct Case {
        const char* what;
        P status;                                         // the settings answer
        std::optional<services::PermissionResult> asked;  // the permission answer, when asked
        int schedules;
        // Null where no permission is asked for. It is read only inside the branch for asked
        // cases, because LogCount would otherwise build a string from a null pointer.
        const char* statusLine;  // logged after the permission answer
    };
    const Case cases[] = {
        {"undetermined, then granted",
         P::NotDetermined,
         {{P::Authorized, ""}},
         2,
         "Lumora: Notification access status: Authorized"},
        {"undetermined, then denied",
         P::NotDetermined,
         {{P::Denied, ""}},
         1,
         "Lumora: Notification access status: Denied"},
        {"undetermined, then provisional",
         P::NotDetermined,
         {{P::Provisional, ""}},
         1,
         "Lumora: Notification access status: Provisional"},
        {"undetermined, request failed",
         P::NotDetermined,
         {{P::NotDetermined, "No prompt."}},
         1,
         "Lumora: Notification access status: NotDetermined"},
        {"granted before", P::Authorized, std::nullopt, 1, nullptr},
        {"denied before", P::Denied, std::nullopt, 1, nullptr},
        {"provisional before", P::Provisional, std::nullopt, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewLaunch();
        auto& fake = UseFake();
        Make(kMessages, 6);
        EXPECT_TRUE(fake.calls.empty()) << "nothing before it starts";
        Step();
        // Clearing has to come before scheduling, or it would remove the reminder just made.
        // Nothing further may happen until the settings answer arrives.
        ASSERT_THAT(fake.calls, ElementsAre("CancelAll", "GetSettings"));

        // No frame is stepped between this answer and the check of the calls, so the manager must
        // react inside the callback itself.
        ASSERT_TRUE(fake.AnswerSettings(c.status));
        std::vector<std::string> expected = {"CancelAll", "GetSettings"};
        if (c.asked) expected.push_back("RequestPermission");
        expected.push_back("Schedule notification-default");
        EXPECT_THAT(fake.calls, ElementsAreArray(expected)) << "asked first, scheduled anyway";

        if (c.asked) {
            const auto& options = fake.permissionRequests.at(0);
            EXPECT_TRUE(options.badge && options.sound && options.alert &&
                        options.providesAppNotificationSettings && options.explainFirst);
            // The permission answer is still outstanding here although the reminder is already
            // scheduled, which shows that scheduling does not depend on it.
            EXPECT_EQ(LogCount("Lumora: Request for access finished."), 0);
            ASSERT_TRUE(fake.AnswerPermission(*c.asked));
            EXPECT_EQ(LogCount("Lumora: Request for access finished."), 1);
            EXPECT_EQ(LogCount(c.statusLine), 1);
        }
        // False means that no request is waiting: either the single one was answered above or none
        // was made.
        EXPECT_FALSE(fake.AnswerPermission({})) << "asked at most once";
        // The extra frames give a late or repeated request the chance to show up before the total
        // is compared.
        Step(5);
        ASSERT_EQ(fake.scheduled.size(), static_cast<size_t>(c.schedules));
        for (const auto& r : fake.scheduled) {
            EXPECT_EQ(r.identifier, "notification-default");
            EXPECT_EQ(r.title, Application::productName());
            EXPECT_THAT(kMessages, testing::Contains(r.body));
            // The interval is set in hours and handed over in seconds: 6 hours become 21600.
            EXPECT_EQ(r.intervalSeconds, 6 * 3600.0);
            EXPECT_TRUE(r.repeats);
        }
    }
}

TEST_F(NotificationManagerTest, TheScheduleOutcomeIsLoggedAndNeverRetried) {
    struct Case {
        services::ScheduleResult answer;
        const char* line;
    };
    // The failure line is a fixed beginning followed by the service's own error text, so the
    // second expectation contains the error given in its answer.
    const Case cases[] = {
        {{true, ""}, "Lumora: Request to schedule notification finished successfully."},
        {{false, "Notifications are not allowed for this application."},
         "Lumora: Request to schedule notification failed with error. Error: Notifications are "
         "not allowed for this application."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        NewLaunch();
        auto& fake = UseFake();
        Make();
        Step();
        fake.AnswerSettings(NotificationPermission::Authorized);
        // Making the request logs no outcome; the line has to wait for the service's answer.
        EXPECT_EQ(LogCount(c.line), 0);
        ASSERT_TRUE(fake.AnswerSchedule(c.answer));
        EXPECT_EQ(LogCount(c.line), 1);
        // An authorized status leads to one request, so a retry after the failure would raise the
        // count to 2 during these frames.
        Step(10);
        EXPECT_EQ(fake.scheduled.size(), 1u);
    }
}

TEST_F(NotificationManagerTest, ACopyInAReloadedSceneDestroysItselfAndRunsNothing) {
    // The copy carries its own message and interval, so a reminder that came from it could be told
    // apart by its body.
    Engine::RegisterScene("NotifyReload", [this] { Make({"copy"}, 1, "Copy"); });
    auto& fake = UseFake();
    auto* first = Make();
    Step();
    EXPECT_EQ(Lumo_NotificationManager::Instance.Get(), first);

    engine().LoadSceneNow("NotifyReload");
    // Checked with no Step() after the load, so the duplicate must already be gone when the load
    // returns.
    EXPECT_EQ(GameObject::Find("Copy"), nullptr) << "destroyed before its first frame";
    EXPECT_EQ(FindObjectsOfType<Lumo_NotificationManager>().size(), 1u);
    EXPECT_EQ(Lumo_NotificationManager::Instance.Get(), first);
    Step(5);
    EXPECT_TRUE(IsAlive(first)) << "survives the load";
    // A second CancelAll here would mean that the copy had started, and it would wipe whatever the
    // first manager had scheduled.
    EXPECT_THAT(fake.calls, ElementsAre("CancelAll", "GetSettings"));

    // The first one's sequence goes on after the load.
    fake.AnswerSettings(NotificationPermission::Authorized);
    // The settings request was made before the load and is answered after it, so the pending
    // callback must still reach the surviving manager.
    ASSERT_EQ(fake.scheduled.size(), 1u);
    EXPECT_NE(fake.scheduled[0].body, "copy");
}

TEST_F(NotificationManagerTest, TheBodyIsPickedFromTheRunsSeedWithoutMovingTheGamesSequence) {
    // With one message the body is always that message.
    for (uint64_t seed : {1u, 2u, 99u})
        EXPECT_THAT(Picks(seed, {"Only this"}, 4),
                    ElementsAre("Only this", "Only this", "Only this", "Only this"));

    // The same seed picks the same bodies; the seed does matter, and every message can come.
    const auto a = Picks(7, kMessages, 40);
    // Each call begins a new launch, so equal lists show that the picks depend on the seed and not
    // on what an earlier launch drew.
    EXPECT_EQ(Picks(7, kMessages, 40), a);
    EXPECT_NE(Picks(8, kMessages, 40), a);
    // With five equally likely messages, 40 picks miss at least one in about 1 of 1500 seeds. The
    // seed is fixed, so the result is the same on every run, but a changed picking method may need
    // another seed.
    EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), kMessages.size());

    // The game draws the same numbers whether or not reminders were picked in between.
    auto gameDraws = [&](int picks) {
        // Picks() reseeds with 5 each time, so both sequences start alike. If picking drew from
        // the game's generator, the draws after 25 picks would start further along than those
        // after none.
        Picks(5, kMessages, picks);
        std::vector<int> draws;
        for (int i = 0; i < 8; ++i) draws.push_back(Random::Range(0, 1000));
        return draws;
    };
    EXPECT_EQ(gameDraws(0), gameDraws(25));
}

TEST_F(NotificationManagerTest, WithoutMessagesNoReminderIsScheduled) {
    auto& fake = UseFake();
    Make({});
    Step();
    // Permission is granted, so the empty list is the one thing that can hold the reminder back.
    // The manager must notice it before picking a body, as there is nothing to pick from.
    fake.AnswerSettings(NotificationPermission::Authorized);
    EXPECT_TRUE(fake.scheduled.empty());
    EXPECT_TRUE(log().Contains("Lumora: No notification messages are set"));
}

TEST_F(NotificationManagerTest, LaunchesAgainstTheDesktopServiceLeaveOneReminder) {
    const auto file = dataDir() / "Notifications.json";
    // Reads the file anew on each call. A file that is absent or does not parse becomes a null
    // value and gives an empty list, the same as a file with no reminders, so tests first confirm
    // that an identifier is there.
    auto pendingIds = [&] {
        std::string error;
        const auto json = data::Parse(testing_support::ReadText(file), &error).value_or(nullptr);
        std::vector<std::string> ids;
        if (json.is_object())
            for (const auto& n : json["Notifications"]) ids.push_back(n["Identifier"]);
        return ids;
    };
    const std::string scheduled = "Lumora: Request to schedule notification finished successfully.";

    // An earlier run's reminders are cleared at start.
    engine().services().Get<services::LocalNotifications>().Schedule(
        {"old-reminder", "t", "b", 3600, true});
    ASSERT_THAT(pendingIds(), ElementsAre("old-reminder"));

    // First launch: asked, granted, scheduled right away and again after the grant.
    Make();
    Step(5);
    EXPECT_EQ(services::DesktopNotifications::StoredPermission(),
              NotificationPermission::Authorized);
    EXPECT_EQ(LogCount("Lumora: Notification access status: Authorized"), 1);
    EXPECT_EQ(LogCount(scheduled), 2);
    EXPECT_EQ(log().Count("Notification scheduled: notification-default at "), 2);
    // Two successful requests leave one entry because both use the same identifier and the later
    // one replaces the earlier.
    EXPECT_THAT(pendingIds(), ElementsAre("notification-default"));

    // A later launch: already granted, so scheduled once and never asked.
    NewLaunch();
    // The permission stored by the first launch outlasts the reload, so the settings answer is
    // already a grant and the second request after a prompt does not occur.
    Make();
    Step(5);
    EXPECT_EQ(LogCount("Lumora: Request for access finished."), 0);
    EXPECT_EQ(LogCount(scheduled), 1);
    EXPECT_THAT(pendingIds(), ElementsAre("notification-default"));

    // A player who said no: the request is still made and the refusal logged.
    NewLaunch();
    // Written after NewLaunch(), which reloads the store, and before the manager starts, so that
    // its settings request finds the refusal.
    data::PreferenceStore::SetString(services::DesktopNotifications::kPermissionKey, "Denied");
    Make();
    Step(5);
    EXPECT_EQ(LogCount(scheduled), 0);
    EXPECT_EQ(LogCount("Lumora: Request to schedule notification failed with error. Error: "
                       "Notifications are not allowed for this application."),
              1);
    // The launch before this one left a reminder in the file, so an empty list shows that clearing
    // works even when permission is refused.
    EXPECT_TRUE(pendingIds().empty()) << "cleared at start, nothing accepted";
}

TEST_F(NotificationManagerTest, TheSplashSceneCarriesTheRunsManager) {
    std::string error;
    ASSERT_TRUE(RegisterScenes(&error)) << error;
    engine().LoadSceneNow("SplashScreen");
    Lumo_NotificationManager* m = Lumo_NotificationManager::Instance.Get();
    ASSERT_NE(m, nullptr);
    // These checks cover the values the game's scene gives the manager. An empty list would
    // schedule nothing, and an empty string could be picked as a reminder without text.
    EXPECT_FALSE(m->Messages.empty());
    for (const auto& message : m->Messages) EXPECT_FALSE(message.empty());
    // TimeValue is in hours, so the lowest value accepted here is one sixtieth, which makes 60
    // seconds.
    EXPECT_GE(m->TimeValue * 3600, 60) << "a repeat the platform accepts";
}

}  // namespace
