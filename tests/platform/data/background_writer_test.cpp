/*
 * Checks a writer that takes file contents, queues them, writes them in the order handed over and
 * tells each outcome through a handler. Without an engine, the tests collect outcomes through
 * Wait, WriteNow or the writer's destructor; with one, they arrive while frames are stepped. The
 * handlers append to a list owned by the test, which therefore has to outlive whatever is still
 * queued.
 */
#include "platform/data/background_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;

// What the writer told, in the order it told it.
struct Told {
    std::string what;  // the content handed over
    bool written = false;
    std::string error;
    std::thread::id on;
};

// Builds a handler that appends one outcome. It keeps a reference to the list but its own copy of
// the content, so the caller's string may go before the write is done.
data::BackgroundWriter::Done Record(std::vector<Told>& told, std::string what) {
    return [&told, what](bool written, const std::string& error) {
        told.push_back({what, written, error, std::this_thread::get_id()});
    };
}

std::vector<std::string> What(const std::vector<Told>& told) {
    std::vector<std::string> out;
    for (const Told& t : told) out.push_back(t.what);
    return out;
}

// Writes to three files, taking turns, each one flushed so the queue has time to grow.
std::vector<std::string> HandOverTurns(data::BackgroundWriter& writer, const TempDir& dir,
                                       std::vector<Told>& told, int rounds) {
    std::vector<std::string> order;
    for (int i = 0; i < rounds; ++i)
        for (const char* name : {"a", "b", "c"}) {
            const std::string content = std::string(name) + "-" + std::to_string(i);
            writer.Write(dir / name, content, true, Record(told, content));
            // Noted in the order of the calls, so it can be compared directly with the order of
            // the outcomes.
            order.push_back(content);
        }
    return order;
}

TEST(BackgroundWriterTest, WritesLandInTheOrderHandedOverAndWaitReturnsOnceAllHave) {
    TempDir dir;
    std::vector<Told> told;
    // Declared after the list its handlers fill, so it is destroyed first and its destructor can
    // still tell outcomes.
    data::BackgroundWriter writer;
    const std::vector<std::string> order = HandOverTurns(writer, dir, told, 20);
    writer.Wait();
    EXPECT_EQ(What(told), order);
    for (const Told& t : told) {
        EXPECT_TRUE(t.written) << t.what << ": " << t.error;
        EXPECT_EQ(t.on, std::this_thread::get_id()) << "told on the thread that waits";
    }
    // Twenty rounds count from 0 to 19, and the last write to each file has to win.
    EXPECT_EQ(ReadText(dir / "a"), "a-19");
    EXPECT_EQ(ReadText(dir / "b"), "b-19");
    EXPECT_EQ(ReadText(dir / "c"), "c-19");
}

TEST(BackgroundWriterTest, ItsEndWritesWhatIsStillQueuedAndTellsTheOutcome) {
    TempDir dir;
    std::vector<Told> told;
    std::vector<std::string> order;
    {
        // The inner scope makes the destructor finish the work, as the test does not call Wait.
        data::BackgroundWriter writer;
        order = HandOverTurns(writer, dir, told, 20);
        // An outcome's handler that hands over one more write, which lands too.
        writer.Write(dir / "last", "first", true, [&](bool, const std::string&) {
            // Handing over a write from within a handler is allowed even while the writer is
            // ending. The handler may use the writer by reference because it runs before the
            // writer is gone.
            writer.Write(dir / "last", "second", true, Record(told, "second"));
        });
        // The write of "first" has a handler that records nothing, so "second" alone is expected
        // after the turns.
        order.push_back("second");
    }
    EXPECT_EQ(What(told), order);
    EXPECT_EQ(ReadText(dir / "a"), "a-19");
    EXPECT_EQ(ReadText(dir / "c"), "c-19");
    EXPECT_EQ(ReadText(dir / "last"), "second");
}

TEST(BackgroundWriterTest, WriteNowLandsAfterEverythingHandedOverBeforeIt) {
    TempDir dir;
    std::vector<Told> told;
    data::BackgroundWriter writer;
    for (int i = 0; i < 100; ++i)
        writer.Write(dir / "save", "old-" + std::to_string(i), true, Record(told, "old"));
    // The parent directory does not exist, so this write fails, and it does so behind the hundred
    // good ones.
    writer.Write(dir / "missing" / "save", "lost", true, Record(told, "lost"));

    std::string error;
    // Returns the result of its own write; the failure queued before it goes to that write's
    // handler and does not make this call fail.
    ASSERT_TRUE(writer.WriteNow(dir / "save", "now", true, &error)) << error;
    EXPECT_EQ(ReadText(dir / "save"), "now");
    ASSERT_EQ(told.size(), 101u) << "what was handed over before is told before it returns";
    // The last outcome told is that of the write into the missing directory.
    EXPECT_FALSE(told.back().written);
    writer.Wait();
    EXPECT_EQ(ReadText(dir / "save"), "now") << "nothing older lands after it";

    EXPECT_FALSE(writer.WriteNow(dir / "missing" / "save", "again", true, &error));
    EXPECT_NE(error.find("cannot create temporary file for"), std::string::npos) << error;
}

// With an engine, outcomes come in a frame's input phase, on the thread that steps the frames.
class BackgroundWriterFrameTest : public testing_support::EngineTest {
  protected:
    // Steps frames until `done` holds, for at most ten seconds.
    template <class F>
    void StepUntil(F done) {
        // Uses a wall-clock limit, since the writes take real time that stepping frames does not
        // advance.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Step();
            // Gives the pending writes time to finish between frames. If the limit is reached the
            // loop simply ends, and the caller has to check the outcome itself.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(BackgroundWriterFrameTest, AFailureIsToldOnALaterFrameNeverInsideTheCall) {
    auto& writer = engine().services().Get<data::BackgroundWriter>();
    std::vector<Told> told;
    const auto bad = dataDir() / "missing" / "save";
    writer.Write(bad, "lost", true, Record(told, "lost"));
    writer.Write(dataDir() / "save", "kept", true, Record(told, "kept"));
    // Even a write that is bound to fail must not call its handler before Write returns.
    EXPECT_TRUE(told.empty());
    StepUntil([&] { return told.size() == 2; });
    // Taken before Wait, which would itself deliver outcomes still outstanding and so hide that
    // the frames had not.
    const size_t toldByFrames = told.size();
    writer.Wait();  // the handlers hold `told`: none may outlive it
    EXPECT_EQ(toldByFrames, 2u);
    // Asserted and not just expected, because the lines below index both entries.
    ASSERT_EQ(What(told), (std::vector<std::string>{"lost", "kept"}));
    EXPECT_FALSE(told[0].written);
    // A position of 0 means that the error begins with this text, including the full target path.
    EXPECT_EQ(told[0].error.find("cannot create temporary file for " + bad.string()), 0u)
        << told[0].error;
    EXPECT_TRUE(told[1].written) << told[1].error;
    for (const Told& t : told) EXPECT_EQ(t.on, std::this_thread::get_id());
    EXPECT_EQ(ReadText(dataDir() / "save"), "kept");
}

// A paused app may be ended without another frame: the pause returns once the queue has landed.
TEST_F(BackgroundWriterFrameTest, PausingTheAppLandsEverythingQueued) {
    auto& writer = engine().services().Get<data::BackgroundWriter>();
    std::vector<Told> told;
    const TempDir& dir = dataDir();
    HandOverTurns(writer, dir, told, 20);
    // No frame is stepped after this, so files and outcomes have to be complete when the call
    // returns.
    engine().SetApplicationPaused(true);
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(ReadText(dir / name), std::string(name) + "-19");
    // Three files times twenty rounds: the handlers have run as well, not just the writes.
    EXPECT_EQ(told.size(), 60u);
}

}  // namespace
