#pragma once
// Scripted pointer input (`--input FILE`): a text file with one event per line,
//
//     TIME down|move|up X Y
//
// TIME in seconds of real time since the start of the run (never decreasing from line to
// line), X and Y in screen pixels with the origin at the bottom-left corner. Text from '#' to
// the end of a line is a comment; blank lines are skipped. An event is fed to Input in the
// first frame whose real time has reached its TIME, and applied in that same frame (subject to
// Input's one press or release per frame).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/pointer_source.h"

namespace engine {

// Bounds on a script, so that no file can exhaust the memory: far beyond any hand-written or
// recorded script.
inline constexpr size_t kMaxScriptBytes = size_t(16) << 20;
inline constexpr size_t kMaxScriptLineLength = 1024;
inline constexpr size_t kMaxScriptEvents = 100000;

struct ScriptedPointerEvent {
    double time = 0;
    PointerEvent event;
    bool operator==(const ScriptedPointerEvent& o) const {
        return time == o.time && event.type == o.event.type && event.position == o.event.position;
    }
};

// Parses the text of a script. On the first malformed or over-long line, or past
// kMaxScriptEvents events, gives nothing and sets *error to "<name>:<line>: <reason>".
std::optional<std::vector<ScriptedPointerEvent>> ParsePointerScript(std::string_view text,
                                                                    std::string_view name,
                                                                    std::string* error = nullptr);

class ScriptedInput : public PointerSource {
  public:
    explicit ScriptedInput(std::vector<ScriptedPointerEvent> events);

    // Reads and parses a script file of at most kMaxScriptBytes; nullptr, with the reason in
    // *error, when it cannot.
    static std::shared_ptr<ScriptedInput> Load(const std::string& path,
                                               std::string* error = nullptr);

    // Feeds every event whose time has come.
    void Poll() override;
    bool Finished() const { return next_ >= events_.size(); }
    size_t Remaining() const { return events_.size() - next_; }

  private:
    std::vector<ScriptedPointerEvent> events_;
    size_t next_ = 0;
};

}  // namespace engine
