#pragma once
// Line breaking of text drawn in runs of different colours: the wrapped lines, each cut into
// pieces of one run with their offsets from the line's start. Independent of any font library:
// the caller measures, so the breaking can be checked headless.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/rich_text.h"

namespace engine::render {

struct TextPiece {
    size_t run = 0;  // index into the runs laid out
    std::string text;
    int x = 0;  // pixels from the line's start
};
struct TextLine {
    std::vector<TextPiece> pieces;
    int width = 0;
};

// The width in pixels of a stretch of text drawn in one line.
using MeasureText = std::function<int(std::string_view)>;

// Breaks at line feeds, and between words where a line would pass wrapWidth (0: only at line
// feeds). A word wider than a line on its own is broken between characters. Spaces where a
// line breaks are dropped. An empty paragraph gives an empty line.
std::vector<TextLine> LayoutRuns(const std::vector<ui::TextRun>& runs, int wrapWidth,
                                 const MeasureText& measure);

}  // namespace engine::render
