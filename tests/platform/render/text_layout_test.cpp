/*
 * Runs LayoutRuns with made-up character widths, so the expected breaks can be worked out by hand
 * without a font. Layout turns the result into plain nested lists, one for each line, that the
 * table compares whole. The last test calls LayoutRuns directly, with a measure that counts
 * characters and not bytes.
 */
#include "platform/render/text_layout.h"

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::render;

namespace {

// Every character is 10 pixels wide.
int Measure(std::string_view s) {
    // Counts bytes, so it suits only ASCII texts such as those in the table.
    return static_cast<int>(s.size()) * 10;
}

struct Piece {
    size_t run;
    std::string text;
    int x;
    bool operator==(const Piece&) const = default;
    // GoogleTest finds this by argument-dependent lookup and prints pieces readably when a
    // comparison fails.
    friend void PrintTo(const Piece& p, std::ostream* os) {
        *os << "{run " << p.run << ", \"" << p.text << "\", x " << p.x << "}";
    }
};
using Lines = std::vector<std::vector<Piece>>;

Lines Layout(const std::vector<ui::TextRun>& runs, int wrap) {
    Lines out;
    for (const TextLine& line : LayoutRuns(runs, wrap, Measure)) {
        // A line without pieces still adds an entry, so two line feeds in a row show up as an
        // empty line.
        auto& pieces = out.emplace_back();
        for (const TextPiece& p : line.pieces) pieces.push_back({p.run, p.text, p.x});
    }
    return out;
}

TEST(TextLayoutTest, BreaksLinesAcrossColouredRuns) {
    const ui::Color red{1, 0, 0, 1};
    struct Case {
        const char* what;
        std::vector<ui::TextRun> runs;
        int wrap;
        Lines lines;
    };
    // A wrap of 0 means no limit. In the second case 90 + 120 = 210 passes 200, so the break falls
    // before the coloured word and the space ahead of it goes; then 120 + 80 = 200 just fits.
    const Case cases[] = {
        {"fits",
         {{"I accept ", {}}, {"Ambercrest's", red}},
         0,
         {{{0, "I accept ", 0}, {1, "Ambercrest's", 90}}}},
        {"a coloured word moves to the next line with its colour",
         {{"I accept ", {}}, {"Ambercrest's", red}, {" policy.", {}}},
         200,
         {{{0, "I accept", 0}}, {{1, "Ambercrest's", 0}, {2, " policy.", 120}}}},
        {"a break inside a run splits it",
         {{"aa bb cc", red}},
         50,
         {{{0, "aa bb", 0}}, {{0, "cc", 0}}}},
        {"line feeds", {{"a\n\nb", {}}}, 0, {{{0, "a", 0}}, {}, {{0, "b", 0}}}},
        {"a word too long for any line is cut",
         {{"abcdefg", {}}},
         30,
         {{{0, "abc", 0}}, {{0, "def", 0}}, {{0, "g", 0}}}},
        {"nothing fits: one character a line, and no line left empty",
         {{"ab", {}}},
         5,
         {{{0, "a", 0}}, {{0, "b", 0}}}},
        {"spaces at the break are dropped",
         {{"aa    bb", {}}},
         30,
         {{{0, "aa", 0}}, {{0, "bb", 0}}}},
        {"a word that ends exactly at the edge stays",
         {{"abc de", {}}},
         30,
         {{{0, "abc", 0}}, {{0, "de", 0}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Layout(c.runs, c.wrap), c.lines) << c.what;
}

TEST(TextLayoutTest, MultiByteCharactersAreNeverCut) {
    // "é" is two bytes; a cut between them would draw nothing for either half.
    const auto lines = LayoutRuns({{"ééé", {}}}, 25, [](std::string_view s) {
        int n = 0;
        // Bytes of the form 10xxxxxx continue a character, so only the others count: two
        // characters make 20, three make 30, over the 25 allowed.
        for (char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        return n * 10;
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pieces[0].text, "éé");
    EXPECT_EQ(lines[1].pieces[0].text, "é");
}

}  // namespace
