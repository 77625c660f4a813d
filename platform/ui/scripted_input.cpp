/*
 * Replays pointer events from a text script. Load reads a bounded amount of the file and hands it
 * to ParsePointerScript, which either returns the whole list or stops at the first bad line with a
 * reason. The parser guarantees times that never decrease, and Poll relies on this: it moves a
 * cursor forward and stops at the first event still in the future. Input's queue then decides in
 * which frame each event takes effect.
 */
#include "platform/ui/scripted_input.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/core/time.h"
#include "platform/ui/input.h"

namespace engine {
namespace {

// Same tolerance as the engine's timers: stepped real time is a sum of frame times.
constexpr double kTimeEpsilon = 1e-9;

// Includes '\r', because the file is read in binary mode and lines are cut at '\n' alone; Windows
// line endings then count as trailing blanks.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The fields are views into the line, so they are valid only while the script text is.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Trailing blanks leave an empty stretch at the end of the line, which is not a field.
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

constexpr double kMaxCoordinate = 1e6;

// Locale-independent and strict: the whole field must be a finite number.
std::optional<double> ParseNumber(std::string_view field) {
    double value = 0;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    // The end check refuses "1.5s", where only a prefix is a number. from_chars also accepts "inf"
    // and "nan", so finiteness is tested separately.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<PointerEventType> ParseAction(std::string_view field) {
    if (field == "down") return PointerEventType::Down;
    if (field == "move") return PointerEventType::Move;
    if (field == "up") return PointerEventType::Up;
    return std::nullopt;
}

// A field is at most a line long, and a line is bounded, so quoting one whole is safe.
std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

std::string FormatNumber(double v) {
    // A stream drops trailing zeros, so 0.5 is shown as 0.5 and not as std::to_string's 0.500000.
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

std::optional<std::vector<ScriptedPointerEvent>> ParsePointerScript(std::string_view text,
                                                                    std::string_view name,
                                                                    std::string* error) {
    std::vector<ScriptedPointerEvent> events;
    int lineNumber = 0;
    // Reads lineNumber by reference, so the message names the line being parsed at the time of the
    // call.
    auto fail = [&](const std::string& reason) {
        if (error) *error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + reason;
        return std::nullopt;
    };
    size_t pos = 0;
    // pos may equal the size: empty text, or text ending in a newline, gives one last blank line,
    // which is skipped. The last round sets pos past the size and ends the loop. An empty script
    // is therefore valid and has no events.
    while (pos <= text.size()) {
        const size_t eol = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        // Tested before the comment is cut off, so an over-long comment fails too.
        if (line.size() > kMaxScriptLineLength)
            return fail("the line is longer than " + std::to_string(kMaxScriptLineLength) +
                        " characters");
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto fields = SplitFields(line);
        if (fields.empty()) continue;
        if (fields.size() != 4)
            return fail("expected 'TIME down|move|up X Y', found " + std::to_string(fields.size()) +
                        " field" + (fields.size() == 1 ? "" : "s"));
        const auto time = ParseNumber(fields[0]);
        if (!time) return fail(Quoted(fields[0]) + " is not a time in seconds");
        if (*time < 0) return fail("time " + FormatNumber(*time) + " is negative");
        // Equal times are allowed and keep their order in the file.
        if (!events.empty() && *time < events.back().time)
            return fail("time " + FormatNumber(*time) + " is earlier than the line before (" +
                        FormatNumber(events.back().time) + ")");
        const auto action = ParseAction(fields[1]);
        if (!action) return fail(Quoted(fields[1]) + " is not down, move or up");
        // Pixels of a screen: anything past a million is a typo, and past a float's range it
        // would become an infinite position.
        const auto x = ParseNumber(fields[2]);
        if (!x || std::abs(*x) > kMaxCoordinate)
            return fail(Quoted(fields[2]) + " is not an x coordinate");
        const auto y = ParseNumber(fields[3]);
        if (!y || std::abs(*y) > kMaxCoordinate)
            return fail(Quoted(fields[3]) + " is not a y coordinate");
        // Tested before the push, so exactly kMaxScriptEvents events are accepted; blank and
        // comment lines do not count.
        if (events.size() >= kMaxScriptEvents)
            return fail("more than " + std::to_string(kMaxScriptEvents) + " events");
        events.push_back({*time, {*action, {static_cast<float>(*x), static_cast<float>(*y)}}});
    }
    return events;
}

ScriptedInput::ScriptedInput(std::vector<ScriptedPointerEvent> events)
    : events_(std::move(events)) {}

std::shared_ptr<ScriptedInput> ScriptedInput::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = path + ": " + reason;
        return nullptr;
    };
    std::error_code ec;
    // Some platforms let a directory be opened as a stream, so it is refused by name here. The
    // error_code overload does not throw; a missing path gives false and fails at the open below.
    if (std::filesystem::is_directory(path, ec)) return fail("is a directory, not a script");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    // Read at most one byte past the limit: a size on disk can lie (a device, a pipe, a file
    // still growing), what was read cannot.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case, so only
    // badbit counts as a read error.
    if (in.bad()) return fail("cannot be read");
    // Cuts off the unused zero bytes, which the parser would otherwise see as text.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
        return fail("is larger than " + std::to_string(kMaxScriptBytes >> 20) +
                    " MiB; a script may hold at most that");
    // The parser writes *error itself, with path and line, so nothing is added on failure.
    auto events = ParsePointerScript(text, path, error);
    if (!events) return nullptr;
    return std::make_shared<ScriptedInput>(std::move(*events));
}

void ScriptedInput::Poll() {
    const double now = Time::State().unscaledTime;
    // Every due event is fed in one call, so a long frame skips none. The tolerance matters when
    // time is a sum: ten steps of 0.1 add up to slightly less than 1.0, yet an event at 1.0 is
    // still fed on the tenth.
    while (next_ < events_.size() && events_[next_].time <= now + kTimeEpsilon)
        Input::FeedPointer(events_[next_++].event);
}

}  // namespace engine
