/*
 * Redacts each message once, then hands the same text to the sinks in the order they were added.
 * Sinks and secrets sit in two function-local statics, built on first use and shared by the whole
 * process. A secret affects only messages written after it was added; what a sink already holds
 * stays as it was.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// The form a value takes in a URL or a form body (curl's escaping: unreserved characters stay).
std::string PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Plain char may be signed, and a negative value would give a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High half first: '/' is 0x2F and becomes %2F.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void ConsoleSink::Write(LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so its length is passed as the precision.
    if (level == LogLevel::Info)
        std::fprintf(stdout, "%.*s\n", static_cast<int>(message.size()), message.data());
    else
        std::fprintf(stdout, "%s: %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    std::fflush(stdout);
}

// Append mode keeps what the file already holds. If opening fails, file_ stays null and Write does
// nothing.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view message) {
    if (!file_) return;
    std::fprintf(file_, "%s: %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
    std::fflush(file_);
}

void CaptureSink::Write(LogLevel level, std::string_view message) {
    entries_.push_back({level, std::string(message)});
}

bool CaptureSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int CaptureSink::Count(std::string_view text) const {
    // Counts messages, not occurrences: a message holding the text twice adds 1, and an empty text
    // matches every message.
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.message.find(text) != std::string::npos;
    }));
}

std::vector<std::shared_ptr<LogSink>>& Log::Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}

void Log::Write(LogLevel level, std::string_view message) {
    const std::string clean = Secrets().empty() ? std::string(message) : Redact(message);
    // A sink may add or remove sinks while writing; write to the list as it was.
    auto sinks = Sinks();
    // The copied list shares ownership, so a sink removed during the loop lives until the loop
    // ends.
    for (auto& sink : sinks) sink->Write(level, clean);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = Sinks();
    // A sink that was added twice loses both entries.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() {
    Sinks().clear();
}

std::vector<std::string>& Log::Secrets() {
    static std::vector<std::string> secrets;
    return secrets;
}

void Log::AddSecret(std::string_view secret) {
    // This also keeps out the empty string, which Redact would find at every position without ever
    // finishing.
    if (secret.size() < kMinSecretLength) return;
    auto& secrets = Secrets();
    // "key/1234" is stored a second time as "key%2F1234"; a secret of unreserved characters
    // encodes to itself and is stored once.
    for (std::string form : {std::string(secret), PercentEncoded(secret)}) {
        if (std::find(secrets.begin(), secrets.end(), form) == secrets.end())
            secrets.push_back(std::move(form));
    }
    // Longest first, so a secret that contains another is replaced whole.
    std::stable_sort(
        secrets.begin(), secrets.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void Log::ClearSecrets() {
    Secrets().clear();
}

std::string Log::Redact(std::string_view message) {
    std::string out(message);
    for (const std::string& secret : Secrets()) {
        // The search goes on after the inserted marker. Otherwise the secret "redacted" would be
        // found inside its own replacement forever.
        for (size_t at = out.find(secret); at != std::string::npos;
             at = out.find(secret, at + kRedacted.size()))
            out.replace(at, secret.size(), kRedacted);
    }
    return out;
}

}  // namespace engine
