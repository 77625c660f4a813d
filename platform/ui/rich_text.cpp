/*
 * Turns colour markup into runs in three passes: Tokenize cuts the text into literals and
 * well-formed tags, MatchTags marks the tags that have a partner, and ParseRichText walks the
 * tokens with a stack of colours. A tag left unmatched goes through as ordinary text, which is why
 * pairing must be finished before any run is built. Tokens are views into the caller's text, while
 * the finished runs own their characters.
 */
#include "platform/ui/rich_text.h"

#include <cstddef>

namespace engine::ui {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Token {
    enum class Kind { Literal, Open, Close } kind = Kind::Literal;
    std::string_view text;  // as typed
    Color color{1.f};       // of an opening tag
    bool matched = false;   // a tag with a partner: markup, not text
};

// Splits the text into literal stretches and well-formed tags (partners not yet known).
std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t literalStart = 0;
    // Emits the pending stretch before a tag; nothing is added when two tags touch or the text
    // starts with one.
    auto flushLiteral = [&](size_t end) {
        if (end > literalStart)
            tokens.push_back({Token::Kind::Literal, text.substr(literalStart, end - literalStart)});
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with(kClose)) {
            flushLiteral(i);
            tokens.push_back({Token::Kind::Close, rest.substr(0, kClose.size())});
            i += kClose.size();
            literalStart = i;
            continue;
        }
        if (rest.starts_with(kOpen)) {
            const size_t end = rest.find('>');
            // A value never runs past the next tag's start.
            const size_t nextTag = rest.find('<', 1);
            // Without a further '<', nextTag is npos and any '>' found passes. In
            // "<color=#FF0000<b>" the next '<' comes before the '>', so the first tag is rejected.
            if (end != std::string_view::npos && end < nextTag) {
                const std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
                if (auto color = ParseHexColor(value)) {
                    flushLiteral(i);
                    tokens.push_back({Token::Kind::Open, rest.substr(0, end + 1), *color});
                    i += end + 1;
                    literalStart = i;
                    continue;
                }
            }
        }
        // A '<' that starts no valid tag is stepped over without moving literalStart, so it stays
        // part of the current literal.
        ++i;
    }
    flushLiteral(text.size());
    return tokens;
}

// Pairs each closing tag with the latest unpaired opening tag before it.
void MatchTags(std::vector<Token>& tokens) {
    // Indexes of opening tags still waiting for a partner, innermost last. In
    // "<color=#FF0000>a<color=#00FF00>b</color>" the closing tag takes the green one; the red tag
    // stays unmatched and is shown as typed, ahead of a green "b".
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Kind::Close && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[i].matched = true;
            open.pop_back();
        }
    }
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view value) {
    if (value.size() != 7 && value.size() != 9) return std::nullopt;
    if (value[0] != '#') return std::nullopt;
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    // Two digits make one channel: 7 characters give three rounds and leave alpha at 1, 9 give
    // four. "#FF8000" becomes 1, 128/255 (about 0.5) and 0.
    for (size_t c = 0; c * 2 + 1 < value.size(); ++c) {
        const int hi = HexDigit(value[1 + c * 2]), lo = HexDigit(value[2 + c * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    MatchTags(tokens);
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        std::optional<Color> color;
        if (!colors.empty()) color = colors.back();
        // Two empty colours compare equal, so uncoloured pieces join as well:
        // "a<color=#FF0000></color>b" ends as the single run "ab".
        if (!runs.empty() && runs.back().color == color)
            runs.back().text.append(piece);
        else
            runs.push_back({std::string(piece), color});
    };
    for (const Token& t : tokens) {
        if (!t.matched) {
            append(t.text);
        } else if (t.kind == Token::Kind::Open) {
            colors.push_back(t.color);
        } else {
            // The stack cannot be empty here: a matched closing tag has its matched opening tag
            // earlier in the list, and the pairs nest properly.
            colors.pop_back();
        }
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    for (const TextRun& run : ParseRichText(text)) plain += run.text;
    return plain;
}

}  // namespace engine::ui
