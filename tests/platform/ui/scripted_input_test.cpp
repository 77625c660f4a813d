/*
 * Tests pointer scripts, from text to clicks. ParsePointerScript turns lines of time, action and
 * position into events, or reports the first fault with its line. ScriptedInput::Load does the
 * same for a file and adds limits on its size, line length and event count. The loaded script is
 * then added to Input as a source, which feeds its events as real time passes, and the tests watch
 * the resulting button state frame by frame.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr auto D = PointerEventType::Down;
constexpr auto M = PointerEventType::Move;
constexpr auto U = PointerEventType::Up;

TEST(PointerScriptTest, ReadsWellFormedScripts) {
    struct Case {
        const char* text;
        std::vector<ScriptedPointerEvent> expected;
    };
    // Fields may be separated by any mix of spaces and tabs, lines may end in CRLF, and two events
    // may share a time. Empty text is a valid script without events, not an error.
    const Case cases[] = {
        {"0 down 10 20", {{0, {D, {10, 20}}}}},
        {"  1.5\tmove  -3.25 4e2  ", {{1.5, {M, {-3.25f, 400}}}}},
        {"2 up 0 0 # lift the finger", {{2, {U, {0, 0}}}}},
        {"0.1 down 1 1\r\n0.1 up 1 1\r\n", {{0.1, {D, {1, 1}}}, {0.1, {U, {1, 1}}}}},
        {"# a tap\n\n   \n1 down 5 5\n# done\n", {{1, {D, {5, 5}}}}},
        {"", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        std::string error;
        const auto events = ParsePointerScript(k.text, "s.txt", &error);
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(events) << error;
        EXPECT_EQ(*events, k.expected);
    }
}

TEST(PointerScriptTest, NamesTheLineAndTheFaultOfAMalformedScript) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0 press 1 1", "s.txt:1: 'press' is not down, move or up"},
        {"0 DOWN 1 1", "s.txt:1: 'DOWN' is not down, move or up"},
        {"x down 1 1", "s.txt:1: 'x' is not a time in seconds"},
        {"1,5 down 1 1", "s.txt:1: '1,5' is not a time in seconds"},
        {"-1 down 1 1", "s.txt:1: time -1 is negative"},
        {"1 down 1", "s.txt:1: expected 'TIME down|move|up X Y', found 3 fields"},
        {"1 down 1 2 3", "s.txt:1: expected 'TIME down|move|up X Y', found 5 fields"},
        {"down", "s.txt:1: expected 'TIME down|move|up X Y', found 1 field"},
        {"1 down one 2", "s.txt:1: 'one' is not an x coordinate"},
        {"1 down 0x10 2", "s.txt:1: '0x10' is not an x coordinate"},
        {"1 down 1 nan", "s.txt:1: 'nan' is not a y coordinate"},
        {"1 down 1 inf", "s.txt:1: 'inf' is not a y coordinate"},
        {"1 move 1e200 250", "s.txt:1: '1e200' is not an x coordinate"},
        {"1 move 1 -2e6", "s.txt:1: '-2e6' is not a y coordinate"},
        {"0 down 1 1\n\n# c\n1 up 1 1\n0.5 move 1 1",
         "s.txt:5: time 0.5 is earlier than the line "
         "before (1)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        std::string error;
        EXPECT_FALSE(ParsePointerScript(k.text, "s.txt", &error));
        EXPECT_EQ(error, k.error);
    }
}

class ScriptedInputTest : public ui_testing::UiTest {};

TEST_F(ScriptedInputTest, LoadReportsTheFileAndLine) {
    const auto bad = dataDir() / "bad.txt";
    testing_support::WriteText(bad, "0 down 1 1\n# ok so far\n0.5 hold 1 1\n");
    std::string error;
    EXPECT_EQ(ScriptedInput::Load(bad.string(), &error), nullptr);
    EXPECT_EQ(error, bad.string() + ":3: 'hold' is not down, move or up");

    const auto missing = dataDir() / "missing.txt";
    EXPECT_EQ(ScriptedInput::Load(missing.string(), &error), nullptr);
    // With no line to blame, the message has only the path.
    EXPECT_EQ(error, missing.string() + ": cannot be read");
}

TEST_F(ScriptedInputTest, ScriptsThatWouldExhaustTheMemoryAreRefused) {
    std::string manyEvents;
    // The <= makes one event more than the limit. At 11 bytes a line this is about 1.1 MB, far
    // below the size limit, so the event count is what gets refused.
    for (size_t i = 0; i <= kMaxScriptEvents; ++i) manyEvents += "1 move 1 1\n";
    struct Case {
        const char* name;
        std::string text;
        // The first case is also a single overlong line, yet the size is what gets reported, so
        // that check comes first. In the second, a line of nothing but spaces is still too long.
        std::string error;  // after "<path>"
    } cases[] = {
        {"over 16 MiB", std::string(kMaxScriptBytes + 1, '#'),
         ": is larger than 16 MiB; a script may hold at most that"},
        {"a very long line", "0 down 1 1\n" + std::string(kMaxScriptLineLength + 1, ' ') + "\n",
         ":2: the line is longer than 1024 characters"},
        {"too many events", manyEvents, ":100001: more than 100000 events"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dataDir() / "big.txt";
        testing_support::WriteText(file, c.text);
        std::string error;
        EXPECT_EQ(ScriptedInput::Load(file.string(), &error), nullptr);
        EXPECT_EQ(error, file.string() + c.error);
    }
    // Right at the limits is fine.
    const auto file = dataDir() / "edge.txt";
    // Drops the one surplus line, leaving exactly the permitted number of events. The comment
    // appended next has exactly the permitted line length and adds no event.
    manyEvents.resize(manyEvents.size() - std::string("1 move 1 1\n").size());
    testing_support::WriteText(file, manyEvents + std::string(kMaxScriptLineLength, '#'));
    std::string error;
    auto script = ScriptedInput::Load(file.string(), &error);
    ASSERT_NE(script, nullptr) << error;
    EXPECT_EQ(script->Remaining(), kMaxScriptEvents);

    // A directory exists but is no script, so it gets a message of its own rather than the one for
    // unreadable files.
    EXPECT_EQ(ScriptedInput::Load(dataDir().path().string(), &error), nullptr);
    EXPECT_EQ(error, dataDir().path().string() + ": is a directory, not a script");
}

TEST_F(ScriptedInputTest, FeedsEachEventInTheFrameItsTimeComes) {
    // Covers (50, 50) to (150, 150): the tap at (100, 100) hits it and the later press at (300,
    // 300) does not.
    auto* button = ImageBox("Play", canvas, 50, 50, 100, 100)->AddComponent<ui::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    const auto file = dataDir() / "tap.txt";
    testing_support::WriteText(file,
                               "0.5 down 100 100  # a tap on Play, down and up at once\n"
                               "0.5 up 100 100\n"
                               "1.0 down 300 300\n");
    std::string error;
    auto script = ScriptedInput::Load(file.string(), &error);
    ASSERT_NE(script, nullptr) << error;
    // Input feeds from the same object the test holds, which is why Finished can be asked after
    // the run.
    Input::AddSource(script);

    std::vector<std::string> seen;
    // Ten frames more than the last event needs, so a repeated or late event would show up in the
    // list.
    for (int frame = 1; frame <= 70; ++frame) {
        Step();  // 1/60 s of real time each
        if (Input::GetMouseButtonDown(0)) seen.push_back("down@" + std::to_string(frame));
        if (Input::GetMouseButtonUp(0)) seen.push_back("up@" + std::to_string(frame));
    }
    // 0.5 s is 30 frames of 1/60 s and 1.0 s is 60. The release shares the press's time but
    // appears in frame 31, since a press and a release never share a frame.
    EXPECT_THAT(seen, ElementsAre("down@30", "up@31", "down@60"));
    EXPECT_EQ(clicks, 1);
    // Finished means that all events were fed, not that the pointer is up: the script ends while
    // still pressed.
    EXPECT_TRUE(script->Finished());
    EXPECT_EQ(Input::mousePosition(), glm::vec2(300, 300));
}

}  // namespace
