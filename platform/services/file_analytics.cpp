/*
 * Turns each event into a finished JSON line and sends it through Record, which either queues it
 * or appends it to the file. Initialize switches between the two: it writes its own line, drains
 * the queue in order, and from then on events go straight to Append. The file is opened on the
 * first write, and the descriptor is kept until a write fails or the object is destroyed. Problems
 * with the file are logged and never reach the caller.
 */
#include "platform/services/file_analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/log.h"
#include "platform/data/data_directory.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;

std::string Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The part below a second, which strftime cannot print: 1740830400250 ms leaves 250, and %03d
    // pads 7 to 007.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%.*s.%03dZ", static_cast<int>(n), text,
                  static_cast<int>(millis));
    return out;
}

std::string Bounded(const std::string& text) {
    if (text.size() <= FileAnalytics::kMaxFieldBytes) return text;
    // text[end] is the first byte to be dropped; if it is a continuation byte, the cut lies inside
    // a character. With a two-byte character at bytes 255 and 256, end moves from 256 to 255 and
    // the whole character goes.
    size_t end = FileAnalytics::kMaxFieldBytes;
    // Back to the start of a character, so the cut never splits one.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// One line: the kind first, the time last, whatever the text holds (invalid UTF-8 is replaced
// rather than thrown).
std::string Line(const char* kind, Json fields) {
    // Json is the ordered variant, so keys are written in the order they are inserted here; the
    // plain json type would sort them.
    Json event = Json::object();
    event["event"] = kind;
    for (auto& [key, value] : fields.items()) event[key] = std::move(value);
    event["time"] = Now();
    return event.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return "start";
}

const char* ActionName(AdAction action) {
    return action == AdAction::Clicked ? "clicked" : "show";
}

const char* TypeName(AdEventType type) {
    switch (type) {
        case AdEventType::Banner:
            return "banner";
        case AdEventType::Interstitial:
            return "interstitial";
        case AdEventType::Video:
            return "video";
        case AdEventType::Undefined:
            return "undefined";
    }
    return "undefined";
}

}  // namespace

FileAnalytics::FileAnalytics(std::filesystem::path file) : path_(std::move(file)) {}

FileAnalytics::~FileAnalytics() {
    if (fd_ >= 0) ::close(fd_);
}

void FileAnalytics::SetKeys(int platformEntry, const AnalyticsKeys& keys) {
    // Checked before indexing, since keys_ has just two slots.
    if (platformEntry < 0 || platformEntry > 1) {
        engine::Log::Warning("Analytics: no platform entry " + std::to_string(platformEntry) +
                             "; keys ignored");
        return;
    }
    keys_[platformEntry] = keys;
    engine::Log::Info("Analytics: keys set for platform entry " + std::to_string(platformEntry));
}

bool FileAnalytics::HasKeys(int platformEntry) const {
    return platformEntry >= 0 && platformEntry <= 1 && !keys_[platformEntry].gameKey.empty() &&
           !keys_[platformEntry].secretKey.empty();
}

void FileAnalytics::Initialize() {
    if (initialized_) {
        engine::Log::Info("Analytics: already initialised");
        return;
    }
    // A second call returns above, so the initialize line is written once per object.
    initialized_ = true;
    // Missing keys only cause a warning; events are still recorded.
    if (!HasKeys(0) && !HasKeys(1))
        engine::Log::Warning("Analytics: initialised without game keys");
    engine::Log::Info("Analytics: initialised; events go to " + std::string(kFileName));
    Append(Line("initialize", Json::object()));
    // Queued lines got their time when they were built, so it is the moment of the event and may
    // precede the time on the initialize line.
    while (!queue_.empty()) {
        Append(queue_.front());
        queue_.pop_front();
    }
}

void FileAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    Record(Line("progression",
                {{"status", StatusName(status)}, {"progression01", Bounded(progression01)}}));
}

void FileAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02) {
    Record(Line("progression", {{"status", StatusName(status)},
                                {"progression01", Bounded(progression01)},
                                {"progression02", Bounded(progression02)}}));
}

void FileAnalytics::AdEvent(AdAction action, AdEventType type, const std::string& adNetwork,
                            const std::string& placement) {
    Record(Line("ad", {{"action", ActionName(action)},
                       {"adType", TypeName(type)},
                       {"adNetwork", Bounded(adNetwork)},
                       {"placement", Bounded(placement)}}));
}

void FileAnalytics::Record(const std::string& line) {
    if (initialized_) {
        Append(line);
        return;
    }
    // The oldest events are kept: with 1000 waiting, the next one is dropped, and the warning is
    // given for the first drop only.
    if (queue_.size() >= kMaxQueued) {
        if (!queueFullWarned_)
            engine::Log::Warning("Analytics: " + std::to_string(kMaxQueued) +
                                 " events wait for Initialize; later ones are dropped");
        queueFullWarned_ = true;
        return;
    }
    queue_.push_back(line);
}

void FileAnalytics::Append(const std::string& line) {
    if (fd_ < 0) {
        if (path_.empty()) path_ = data::DataDirectory::Join(kFileName);
        // O_APPEND puts every write at the current end of the file, and O_CLOEXEC keeps the
        // descriptor out of programs the game starts.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            WarnOnce(std::string("cannot open ") + kFileName + ": " + std::strerror(errno));
            return;
        }
    }
    // The whole line in one unbuffered write at the end of the file: nothing waits in a buffer,
    // and a line never interleaves with another writer's.
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        // A signal interrupted the write before any byte went out, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO supplies the text. The message is built before
            // close, which could change errno.
            WarnOnce(std::string("cannot write ") + kFileName + ": " +
                     std::strerror(n < 0 ? errno : EIO));
            // Opened again for the next event: the disk may have room by then.
            ::close(fd_);
            fd_ = -1;
            return;
        }
        // A short write continues where it stopped: if 50 of 120 bytes were taken, the next round
        // sends the other 70.
        done += static_cast<size_t>(n);
    }
}

// Open and write failures share this flag and nothing resets it, so only the first problem is
// logged, even if writing recovers and fails again.
void FileAnalytics::WarnOnce(const std::string& problem) {
    if (warned_) return;
    warned_ = true;
    engine::Log::Warning("Analytics: " + problem + "; events are dropped");
}

}  // namespace services
