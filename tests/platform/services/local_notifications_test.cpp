// The desktop's local notifications: answers on later frames, the permission in the preference
// store, and the schedule in Notifications.json (atomic writes, damaged and unreadable files).
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/data/json_mapper.h"
#include "platform/data/preference_store.h"
#include "platform/services/desktop_notifications.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;
using namespace engine;
using services::DesktopNotifications;
using services::LocalNotifications;
using services::NotificationPermission;
using services::NotificationRequest;
using services::NotificationSchedule;
using services::ScheduleResult;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::ReadText;
using testing_support::WriteText;

namespace {

// One day later is 1700000000, the 2023-11-14T22:13:20Z that the schedule test looks for in the
// log.
constexpr int64_t kNow = 1699913600;  // 2023-11-13T22:13:20Z
constexpr double kDay = 24 * 3600;

// An empty error lets that step go through; a non-empty one makes it fail with this text. A
// permission error outranks the answer: Authorized together with an error still leaves the status
// at NotDetermined.
DesktopNotifications::Script Script(NotificationPermission answer, std::string permissionError = {},
                                    std::string scheduleError = {}) {
    DesktopNotifications::Script script;
    script.playerAnswer = answer;
    script.permissionError = std::move(permissionError);
    script.scheduleError = std::move(scheduleError);
    return script;
}

// The interval is in seconds from the moment of scheduling. The last value makes the reminder
// repeat, so the limits for repeating requests apply unless a test clears repeats.
NotificationRequest Reminder(std::string id = "notification-default", double interval = kDay) {
    return {std::move(id), "Ricochet Duel", "Come back!", interval, true};
}

// Tests prepare the data directory and the preferences first and then call Service() or NextRun(),
// because the service reads the schedule file when it is built. The helpers hide the frame between
// a request and its answer.
class LocalNotificationsTest : public testing_support::EngineTest {
  protected:
    // The preference store is reached through static functions and not through the engine, so it
    // is reloaded here by hand, as NextRun does between two runs.
    ~LocalNotificationsTest() override { data::PreferenceStore::Reload(); }

    // The engine's service, reading the data directory as it is now.
    DesktopNotifications& Service() {
        // Built on first use and kept until NextRun clears the pointer. The clock is a lambda that
        // reads the fixture's now at each call, so a test can move time under a service that
        // already exists.
        if (!service_)
            service_ = &engine().services().Provide<LocalNotifications>(
                std::make_unique<DesktopNotifications>(engine(), [this] { return now; }));
        return *service_;
    }
    // Ends this run and starts another on the same data directory.
    DesktopNotifications& NextRun() {
        // The engine owns the service, so the cached pointer has to be dropped along with the old
        // engine, or Service() would return the destroyed object. References taken from Service()
        // before this call are stale as well.
        NewEngine();
        data::PreferenceStore::Reload();
        service_ = nullptr;
        return Service();
    }
    // The answer arrives one frame after the call, so a single Step is enough. The callback writes
    // to a local by reference, which works because the frame runs before this function returns.
    ScheduleResult ScheduleAndWait(const NotificationRequest& request) {
        std::optional<ScheduleResult> result;
        Service().Schedule(request, [&](const ScheduleResult& r) { result = r; });
        Step();
        // An EXPECT and not an ASSERT, since ASSERT macros can only be used in functions returning
        // void. Without an answer the test is marked as failed and goes on with a default result.
        EXPECT_TRUE(result.has_value());
        return result.value_or(ScheduleResult{});
    }
    // The fallback NotDetermined is also a real status, so the expectation on has_value is what
    // tells a missing answer from a player who was not asked.
    NotificationPermission SettingsNow() {
        std::optional<NotificationPermission> status;
        Service().GetSettings([&](NotificationPermission s) { status = s; });
        Step();
        EXPECT_TRUE(status.has_value());
        return status.value_or(NotificationPermission::NotDetermined);
    }
    fs::path File() const { return dataDir() / "Notifications.json"; }
    // Text that does not parse comes back as a null value, and the parser's message is dropped.
    data::Json OnDisk() const {
        std::string error;
        return data::Parse(ReadText(File()), &error).value_or(nullptr);
    }
    // Keeps the order of Pending(), so comparisons with ElementsAre check the order as well as the
    // ids.
    std::vector<std::string> PendingIds() {
        std::vector<std::string> ids;
        for (const auto& n : Service().Pending()) ids.push_back(n.Identifier);
        return ids;
    }

    // Seconds since 1970. Fire times are counted from this value at the moment of scheduling.
    int64_t now = kNow;

  private:
    // Not owned: Provide handed the object over to the engine's services.
    DesktopNotifications* service_ = nullptr;
};

TEST_F(LocalNotificationsTest, AnswersComeOnTheNextFrameNeverInsideTheCall) {
    struct Case {
        const char* what;
        // The three calls answer with different types, so each lambda wraps the plain answered
        // callback in one of the right signature. A null owner ties the answer to nobody.
        std::function<void(LocalNotifications&, std::function<void()>, const Object*)> call;
    };
    const Case cases[] = {
        {"settings",
         [](LocalNotifications& s, auto answered, const Object* owner) {
             s.GetSettings([answered](NotificationPermission) { answered(); }, owner);
         }},
        {"permission",
         [](LocalNotifications& s, auto answered, const Object* owner) {
             s.RequestPermission(
                 {}, [answered](const services::PermissionResult&) { answered(); }, owner);
         }},
        {"schedule",
         [](LocalNotifications& s, auto answered, const Object* owner) {
             s.Schedule(
                 Reminder(), [answered](const ScheduleResult&) { answered(); }, owner);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<long> answeredIn;
        c.call(
            Service(), [&] { answeredIn.push_back(Time::frameCount()); }, nullptr);
        EXPECT_TRUE(answeredIn.empty()) << "never inside the call";
        // No frame has run since the call, so this is still the frame in which it was made.
        const long asked = Time::frameCount();
        // Three frames although the answer is due in the first, so that a late or repeated answer
        // would show up too. Asked in frame 5, the list has to be exactly 6.
        Step(3);
        EXPECT_THAT(answeredIn, ElementsAre(asked + 1));

        // An owner destroyed before the answer hears nothing.
        answeredIn.clear();
        GameObject* owner = GameObject::Create("Asker");
        c.call(
            Service(), [&] { answeredIn.push_back(Time::frameCount()); }, owner);
        // Destroyed after the call and before the next frame, while the answer is still waiting.
        Destroy(owner);
        Step(3);
        EXPECT_TRUE(answeredIn.empty());
    }
}

TEST_F(LocalNotificationsTest, ThePlayersAnswerIsStoredAndNeverAskedAgain) {
    struct Case {
        const char* stored;  // in the preference store before the run; nullptr: nothing
        DesktopNotifications::Script script;
        NotificationPermission answered;
        bool failed;
    };
    const Case cases[] = {
        {nullptr, {}, NotificationPermission::Authorized, false},
        {nullptr, Script(NotificationPermission::Denied), NotificationPermission::Denied, false},
        {nullptr, Script(NotificationPermission::Provisional), NotificationPermission::Provisional,
         false},
        {nullptr, Script(NotificationPermission::Authorized, "The prompt could not be shown."),
         NotificationPermission::NotDetermined, true},
        // Not a status name: as if never asked.
        {"yes please", Script(NotificationPermission::Denied), NotificationPermission::Denied,
         false},
        // Already decided: the prompt does not come back, whatever the player would say now.
        {"Denied", Script(NotificationPermission::Authorized), NotificationPermission::Denied,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        // Without this the answer stored by one row would decide the next: the first row leaves
        // Authorized behind, and the Denied row would then not be asked at all.
        data::PreferenceStore::DeleteAll();
        if (c.stored)
            data::PreferenceStore::SetString(DesktopNotifications::kPermissionKey, c.stored);
        // The preference is written before the run starts, as it would be by an earlier launch,
        // and the script is set before the request that uses it.
        NextRun().SetScript(c.script);

        std::optional<services::PermissionResult> result;
        Service().RequestPermission({}, [&](const services::PermissionResult& r) { result = r; });
        Step();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->status, c.answered);
        EXPECT_EQ(!result->error.empty(), c.failed) << result->error;
        EXPECT_EQ(SettingsNow(), c.answered);

        // The next launch starts from the answer, and a failed request leaves it to ask again.
        NextRun();
        // This run was given no script, so the status can only have come from the store. After the
        // failed prompt it is NotDetermined again.
        EXPECT_EQ(SettingsNow(), c.answered);
    }
}

TEST_F(LocalNotificationsTest, TheScheduleIsReplacedAtomicallyAndReadByTheNextRun) {
    EXPECT_TRUE(ScheduleAndWait(Reminder()).succeeded);
    EXPECT_TRUE(
        log().Contains("Notification scheduled: notification-default at "
                       "2023-11-14T22:13:20Z"));
    const data::Json first = OnDisk();
    ASSERT_EQ(first["Notifications"].size(), 1u);
    const data::Json& entry = first["Notifications"][0];
    EXPECT_EQ(entry["Identifier"], "notification-default");
    EXPECT_EQ(entry["Title"], "Ricochet Duel");
    EXPECT_EQ(entry["Text"], "Come back!");
    // The fire time is the clock plus the interval: 1699913600 + 86400 = 1700000000.
    EXPECT_EQ(entry["FireTime"], kNow + 86400);
    EXPECT_EQ(entry["RepeatInterval"], kDay);

    // A reader holding the old file keeps the old content: the new one is put in its place,
    // never written into it.
    const fs::path held = dataDir() / "held";
    // A hard link is a second name for the same data. Writing into the schedule file would change
    // held too, while renaming a new file over the old name leaves held as it was, so the
    // comparison below tells the two apart.
    fs::create_hard_link(File(), held);
    const std::string before = ReadText(File());
    // An hour passes, so the replaced reminder must be counted from the new time: 1699917200 +
    // 86400 = 1700003600.
    now += 3600;
    NotificationRequest again = Reminder();
    again.body = "Still waiting!";
    ASSERT_TRUE(ScheduleAndWait(again).succeeded);
    NotificationRequest once = Reminder("once", 90);
    once.repeats = false;
    ASSERT_TRUE(ScheduleAndWait(once).succeeded);
    EXPECT_EQ(ReadText(held), before);
    EXPECT_THAT(PendingIds(), ElementsAre("notification-default", "once")) << "replaced by id";
    // The new content must not leave a temporary file behind once it is in place.
    for (const auto& f : fs::directory_iterator(dataDir().path()))
        EXPECT_THAT(f.path().filename().string(), testing::Not(HasSubstr("tmp")));

    auto& next = NextRun();
    ASSERT_EQ(next.Pending().size(), 2u);
    EXPECT_EQ(next.Pending()[0].Text, "Still waiting!");
    EXPECT_EQ(next.Pending()[0].FireTime, kNow + 3600 + 86400);
    EXPECT_EQ(next.Pending()[1].FireTime, kNow + 3600 + 90);
    // A request that does not repeat is stored with a repeat interval of 0; its 90 seconds only
    // went into the fire time.
    EXPECT_EQ(next.Pending()[1].RepeatInterval, 0) << "fires once";

    // No frame runs between the cancel and the look at the file, so cancelling has to write within
    // the call.
    next.Cancel("once");
    EXPECT_EQ(OnDisk()["Notifications"].size(), 1u);
    next.CancelAll();
    EXPECT_TRUE(OnDisk()["Notifications"].empty());
    EXPECT_TRUE(NextRun().Pending().empty());
}

TEST_F(LocalNotificationsTest, RefusedRequestsChangeNothingAndSayWhy) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        NotificationRequest request;
        // Runs after the reminder "kept" has been scheduled and before the state is recorded for
        // comparison.
        std::function<void(DesktopNotifications&)> before;
        const char* error;  // nullptr: accepted
    };
    // Counting starts at the reminders already there. With "kept" pending, fill(64) adds filler-1
    // to filler-63 and reaches 64, so "filler-3" is one of them and "extra" would be the 65th.
    auto fill = [](size_t count) {
        return [count](DesktopNotifications& s) {
            for (size_t i = s.Pending().size(); i < count; ++i)
                s.Schedule(Reminder("filler-" + std::to_string(i)));
        };
    };
    auto scheduleError = [](std::string error) {
        return [error](DesktopNotifications& s) {
            s.SetScript(Script(NotificationPermission::Authorized, {}, error));
        };
    };
    // The rows sit close to the limits where they can: a repeat of 59.5 seconds is refused and 60
    // is accepted. 1e300 is finite and positive, so it passes the first interval checks and has to
    // be caught by the one for its length.
    const Case cases[] = {
        {"no identifier", Reminder(""), {}, "identifier"},
        {"long identifier", Reminder(std::string(300, 'x')), {}, "identifier"},
        {"zero interval", Reminder("r", 0), {}, "time interval"},
        {"negative interval", Reminder("r", -60), {}, "time interval"},
        {"not a number", Reminder("r", nan), {}, "time interval"},
        {"endless", Reminder("r", inf), {}, "time interval"},
        {"beyond the calendar", Reminder("r", 1e300), {}, "too long"},
        {"repeats too often", Reminder("r", 59.5), {}, "at least 60"},
        {"repeats every minute", Reminder("r", 60), {}, nullptr},
        {"platform error", Reminder(), scheduleError("Disk full."), "Disk full."},
        {"permission denied", Reminder(),
         [](DesktopNotifications&) {
             // Stored while the service is already running, so scheduling has to go by the store's
             // present value and not by the one found at the start.
             data::PreferenceStore::SetString(DesktopNotifications::kPermissionKey, "Denied");
         },
         "not allowed"},
        {"one too many", Reminder("extra"), fill(64), "Too many"},
        {"replacing when full", Reminder("filler-3"), fill(64), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::PreferenceStore::DeleteAll();
        // Otherwise the next run would load the reminders of the row before, up to 64 of them.
        fs::remove(File());
        auto& service = NextRun();
        ASSERT_TRUE(ScheduleAndWait(Reminder("kept")).succeeded);
        if (c.before) c.before(service);
        // Recorded after the row's own preparation, because filling the schedule changes both the
        // list and the file.
        const auto pendingBefore = PendingIds();
        const std::string fileBefore = ReadText(File());

        const ScheduleResult result = ScheduleAndWait(c.request);
        if (!c.error) {
            EXPECT_TRUE(result.succeeded) << result.error;
            continue;
        }
        EXPECT_FALSE(result.succeeded);
        EXPECT_THAT(result.error, HasSubstr(c.error));
        EXPECT_EQ(PendingIds(), pendingBefore);
        EXPECT_EQ(ReadText(File()), fileBefore);
    }
}

TEST_F(LocalNotificationsTest, ADamagedFileIsKeptAsideAndTheScheduleStartsAfresh) {
    // The rows go from text that is not complete JSON, through JSON of the wrong shape, to a
    // single entry with a fire time of the wrong type. One such entry, even the fraction 1.5,
    // condemns the whole file. The length 10 is given because a string built from the bare literal
    // would end at its first zero byte.
    const std::string damaged[] = {
        "{\"Notifications\": [",
        std::string("\x89PNG\r\n\x1a\n\0\0", 10),
        "[1, 2, 3]",
        R"({"Notifications": {"Identifier": "a"}})",
        R"({"Notifications": [{"Identifier": "a", "FireTime": "tomorrow"}]})",
        R"({"Notifications": [{"Identifier": "a", "FireTime": 1.5}]})",
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        // Frees the name Notifications.json.corrupt, which the round before has used; otherwise
        // this round's file would be kept under a numbered name.
        for (const auto& f : fs::directory_iterator(dataDir().path())) fs::remove(f.path());
        WriteText(File(), content);
        EXPECT_TRUE(NextRun().Pending().empty());
        EXPECT_EQ(ReadText(dataDir() / "Notifications.json.corrupt"), content);
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_TRUE(log().Contains("kept aside as Notifications.json.corrupt"));

        ASSERT_TRUE(ScheduleAndWait(Reminder()).succeeded);
        EXPECT_EQ(OnDisk()["Notifications"].size(), 1u);
    }

    // A second damaged file does not take the place of the first one kept.
    WriteText(File(), "second");
    NextRun();
    // The directory is emptied only at the start of a round, so the file kept in the last round,
    // damaged[5], is still there.
    EXPECT_EQ(ReadText(dataDir() / "Notifications.json.corrupt"), damaged[5]);
    EXPECT_EQ(ReadText(dataDir() / "Notifications.json.corrupt-1"), "second");
}

TEST_F(LocalNotificationsTest, NumbersAndCountsFromTheFileAreKeptInRange) {
    data::Json entries = data::Json::array();
    // The numbers are passed as JSON values, so a row can write an integer or a fraction as it
    // likes.
    auto add = [&](std::string id, data::Json fireTime, data::Json repeat,
                   std::string title = "t") {
        entries.push_back({{"Identifier", id},
                           {"Title", title},
                           {"Text", "x"},
                           {"FireTime", fireTime},
                           {"RepeatInterval", repeat}});
    };
    // Both negative values are raised to 0, which also makes the reminder one that fires once.
    add("past", -5, -3);
    // The fire time still fits into 64 bits, so it is read correctly and then lowered to the
    // latest one allowed; the interval is lowered likewise.
    add("far", int64_t{9'000'000'000'000'000'000}, 1e12);
    // A repeat that is too short is raised to the shortest one here, whereas Schedule refuses such
    // a request.
    add("often", kNow, 10);
    add("", kNow, 0);                              // dropped: no identifier
    add("past", kNow, 0);                          // dropped: used twice
    add("loud", kNow, 0, std::string(5000, 'A'));  // dropped: title too long
    // Three entries survive from above, so 61 of these 70 fit, more-0 to more-60, and make up the
    // limit of 64. The rest are left out.
    for (int i = 0; i < 70; ++i) add("more-" + std::to_string(i), kNow, kDay);
    WriteText(File(), data::Dump({{"Notifications", entries}}));

    // The first call of Service() in this test, so the file written above is what it reads.
    const auto& pending = Service().Pending();
    ASSERT_EQ(pending.size(), NotificationSchedule::kMostPending);
    EXPECT_EQ(pending[0].Identifier, "past");
    EXPECT_EQ(pending[0].FireTime, 0);
    EXPECT_EQ(pending[0].RepeatInterval, 0);
    EXPECT_EQ(pending[1].FireTime, NotificationSchedule::kLatestFireTime);
    EXPECT_EQ(pending[1].RepeatInterval, NotificationSchedule::kLongestInterval);
    EXPECT_EQ(pending[2].RepeatInterval, NotificationSchedule::kShortestRepeat);
    EXPECT_EQ(pending[3].Identifier, "more-0");
    EXPECT_EQ(pending.back().Identifier, "more-60");
    EXPECT_FALSE(fs::exists(dataDir() / "Notifications.json.corrupt")) << "usable, not damaged";
}

TEST_F(LocalNotificationsTest, AFileThatCannotBeReadIsLeftUntouched) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
    };
    // Opening the link fails because it leads back to itself. Opening a pipe for reading normally
    // waits for a writer, and there is none here, so a service that simply opened it would hang
    // the test.
    const Case cases[] = {
        {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         fs::file_type::symlink},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         fs::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : fs::directory_iterator(dataDir().path())) fs::remove(f.path());
        c.make(File());
        auto& service = NextRun();
        EXPECT_TRUE(log().Contains("Notifications.json could not be read; it is left untouched"));

        // This run still holds its reminders, in memory only.
        EXPECT_TRUE(ScheduleAndWait(Reminder()).succeeded);
        EXPECT_THAT(PendingIds(), ElementsAre("notification-default"));
        // Cancelling writes the schedule as well, so it is a second chance to overwrite the file
        // by mistake.
        service.CancelAll();
        // symlink_status looks at the entry itself; status would follow the link in circles and
        // fail.
        EXPECT_EQ(fs::symlink_status(File()).type(), c.type);
        EXPECT_FALSE(fs::exists(dataDir() / "Notifications.json.corrupt"));
    }
}

TEST_F(LocalNotificationsTest, TheWindowRunsTheSameScheduleAsHeadless) {
    Application::SetHeadless(false);
    // The service is removed so that Get has to create one while the window mode is set. The mode
    // is a static setting and is put back straight afterwards.
    engine().services().Remove<LocalNotifications>();
    auto& service = engine().services().Get<LocalNotifications>();
    Application::SetHeadless(true);
    EXPECT_NE(dynamic_cast<DesktopNotifications*>(&service), nullptr);
    service.Schedule(Reminder());
    // The entry is on disk without a frame in between. This service was not given the test's
    // clock, so the fire time is not compared.
    EXPECT_EQ(OnDisk()["Notifications"][0]["Identifier"], "notification-default");
}

}  // namespace
