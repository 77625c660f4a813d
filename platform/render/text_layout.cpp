/*
 * Wraps coloured text by joining all runs into one string, breaking that string into lines
 * greedily, and cutting each line back into pieces wherever the run changes. Because the breaking
 * sees only the joined string, a word may span several runs without being split at a colour
 * change.
 */
#include "platform/render/text_layout.h"

namespace engine::render {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Always advances by at least one byte, which the loops below rely on to end.
size_t NextCodePoint(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && IsContinuation(s[i])) ++i;
    return i;
}

}  // namespace

std::vector<TextLine> LayoutRuns(const std::vector<ui::TextRun>& runs, int wrapWidth,
                                 const MeasureText& measure) {
    std::string plain;
    std::vector<size_t> runOf;  // per byte of plain
    for (size_t r = 0; r < runs.size(); ++r) {
        plain += runs[r].text;
        runOf.insert(runOf.end(), runs[r].text.size(), r);
    }
    const std::string_view all = plain;
    std::vector<TextLine> lines;
    auto emit = [&](size_t begin, size_t end) {
        TextLine line;
        // x is the measured width of everything before the piece, not a sum of piece widths, so
        // kerning and rounding across a colour change match the line drawn as a whole.
        for (size_t i = begin; i < end;) {
            size_t j = i;
            while (j < end && runOf[j] == runOf[i]) ++j;
            line.pieces.push_back({runOf[i], std::string(all.substr(i, j - i)),
                                   measure(all.substr(begin, i - begin))});
            i = j;
        }
        line.width = end > begin ? measure(all.substr(begin, end - begin)) : 0;
        lines.push_back(std::move(line));
    };
    auto fits = [&](size_t begin, size_t end) {
        return wrapWidth <= 0 || measure(all.substr(begin, end - begin)) <= wrapWidth;
    };

    size_t paragraph = 0;
    // The <= lets empty text, or text ending in a line feed, give a last empty line: "a\n" gives
    // two lines.
    while (paragraph <= all.size()) {
        size_t paragraphEnd = all.find('\n', paragraph);
        if (paragraphEnd == std::string_view::npos) paragraphEnd = all.size();
        size_t lineStart = paragraph, lineEnd = paragraph;
        bool hasWord = false;
        const size_t linesBefore = lines.size();
        // lineEnd stays at the end of the last word accepted, so spaces after it are left out. At
        // 10 pixels a character and a wrapWidth of 50, "ab cdef" takes "ab", fails at 70, emits
        // "ab" and tries "cdef" again on a new line.
        for (;;) {
            size_t wordStart = lineEnd;
            while (wordStart < paragraphEnd && all[wordStart] == ' ') ++wordStart;
            if (wordStart >= paragraphEnd) break;
            size_t wordEnd = wordStart;
            while (wordEnd < paragraphEnd && all[wordEnd] != ' ') ++wordEnd;
            if (fits(lineStart, wordEnd)) {
                lineEnd = wordEnd;
                hasWord = true;
                continue;
            }
            if (hasWord) {
                emit(lineStart, lineEnd);
                lineStart = lineEnd = wordStart;
                // Left true, a word too wide for any line would emit empty lines forever.
                hasWord = false;
                continue;
            }
            // Alone on its line and still too wide: as many characters as fit, at least one.
            size_t cut = NextCodePoint(all, wordStart);
            // At 10 pixels a character and a wrapWidth of 30, "abcdef" is cut after "abc"; the
            // outer loop then handles "def" like any other word.
            for (size_t next = cut; next < wordEnd; next = NextCodePoint(all, next)) {
                const size_t after = NextCodePoint(all, next);
                if (!fits(lineStart, after)) break;
                cut = after;
            }
            emit(lineStart, cut);
            lineStart = lineEnd = cut;
        }
        // The last line, unless a broken word already ended the paragraph.
        if (hasWord || lines.size() == linesBefore) emit(lineStart, hasWord ? lineEnd : lineStart);
        paragraph = paragraphEnd + 1;
    }
    return lines;
}

}  // namespace engine::render
