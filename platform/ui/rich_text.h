#pragma once
// Colour markup in label text: "<color=#RRGGBB>" or "<color=#RRGGBBAA>" up to "</color>" draws
// the characters in between in that colour. Spans may nest; the innermost colour wins. A tag
// that is malformed, has no partner (an opening tag never closed, a closing tag never opened)
// or names no valid colour is not markup: it stays in the text as typed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_types.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    // The span's colour; none for text outside every span (drawn in the label's own colour).
    std::optional<Color> color;
    bool operator==(const TextRun&) const = default;
};

// The text cut into runs of one colour, markup removed. Empty runs are left out and neighbours
// of the same colour joined, so plain text gives at most one run.
std::vector<TextRun> ParseRichText(std::string_view text);
// What the player reads: the text without its markup.
std::string StripRichText(std::string_view text);
// "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; none for anything else.
std::optional<Color> ParseHexColor(std::string_view value);

}  // namespace engine::ui
