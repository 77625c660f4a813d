#include "platform/ui/rich_text.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/graphics.h"

using namespace engine::ui;
using testing::ElementsAreArray;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kNavy{0, 0, 128 / 255.f, 1};
const Color kHalfGreen{0, 1, 0, 128 / 255.f};

TEST(RichTextTest, RunsOfMarkup) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain words", {{"plain words", std::nullopt}}},
        {"", {}},
        {"I accept <color=#000080ff>Ambercrest's</color> Privacy Policy.",
         {{"I accept ", std::nullopt},
          {"Ambercrest's", kNavy},
          {" Privacy Policy.", std::nullopt}}},
        {"<color=#FF0000>red</color>", {{"red", kRed}}},
        {"<color=#00ff0080>glass</color>", {{"glass", kHalfGreen}}},
        // Nested: the inner colour for its stretch, the outer one again after it.
        {"<color=#ff0000ff>a<color=#000080ff>b</color>c</color>",
         {{"a", kRed}, {"b", kNavy}, {"c", kRed}}},
        // An empty span leaves nothing behind, and its neighbours join.
        {"ab<color=#ff0000ff></color>cd", {{"abcd", std::nullopt}}},
        // Never closed: the tag is text.
        {"a <color=#ff0000ff>b", {{"a <color=#ff0000ff>b", std::nullopt}}},
        // Closed but never opened: the closing tag is text.
        {"a</color> b", {{"a</color> b", std::nullopt}}},
        // One open, two closes: the second close is text.
        {"<color=#ff0000ff>x</color></color>", {{"x", kRed}, {"</color>", std::nullopt}}},
        // Two opens, one close: the close pairs with the inner one, the outer one is text.
        {"<color=#ff0000ff>x<color=#000080ff>y</color>",
         {{"<color=#ff0000ff>x", std::nullopt}, {"y", kNavy}}},
        // Not colours, or not tags at all: shown as typed, with the partner tag too.
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", std::nullopt}}},
        {"<color=#gg0000ff>x</color>", {{"<color=#gg0000ff>x</color>", std::nullopt}}},
        {"<color=red>x</color>", {{"<color=red>x</color>", std::nullopt}}},
        {"<color=#ff0000ff x</color>", {{"<color=#ff0000ff x</color>", std::nullopt}}},
        {"<color=>x</color>", {{"<color=>x</color>", std::nullopt}}},
        {"<COLOR=#ff0000ff>x</COLOR>", {{"<COLOR=#ff0000ff>x</COLOR>", std::nullopt}}},
        {"<b>bold</b> 3 < 4 > 2", {{"<b>bold</b> 3 < 4 > 2", std::nullopt}}},
        {"<color=#ff0000ff", {{"<color=#ff0000ff", std::nullopt}}},
        {"<<color=#ff0000ff>>x</color>", {{"<", std::nullopt}, {">x", kRed}}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(ParseRichText(c.text), ElementsAreArray(c.runs)) << c.text;
}

TEST(RichTextTest, PlainTextIsWhatThePlayerReads) {
    engine::Engine e;
    auto* label = engine::GameObject::Create("Label")->AddComponent<Text>();
    label->text = "I accept <color=#000080ff>Greymoor's</color> Privacy Policy.";
    EXPECT_EQ(label->PlainText(), "I accept Greymoor's Privacy Policy.");
    EXPECT_EQ(label->text, "I accept <color=#000080ff>Greymoor's</color> Privacy Policy.")
        << "the markup stays in the text";
    label->supportRichText = false;
    EXPECT_EQ(label->PlainText(), label->text);
    EXPECT_EQ(StripRichText("x <color=#ff0000ff>y"), "x <color=#ff0000ff>y");
}

TEST(RichTextTest, HexColours) {
    struct Case {
        const char* value;
        std::optional<Color> color;
    };
    const Case cases[] = {
        {"#000080ff", kNavy}, {"#FF0000", kRed}, {"#00Ff0080", kHalfGreen},
        {"000080ff", {}},     {"#000080f", {}},  {"#000080fff", {}},
        {"#00008 ff", {}},    {"", {}},          {"#", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHexColor(c.value), c.color) << c.value;
}

}  // namespace
