#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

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
    if (level == LogLevel::Info)
        std::fprintf(stdout, "%.*s\n", static_cast<int>(message.size()), message.data());
    else
        std::fprintf(stdout, "%s: %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    std::fflush(stdout);
}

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
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.message.find(text) != std::string::npos;
    }));
}

std::vector<std::shared_ptr<LogSink>>& Log::Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}

void Log::Write(LogLevel level, std::string_view message) {
    // A sink may add or remove sinks while writing; write to the list as it was.
    auto sinks = Sinks();
    for (auto& sink : sinks) sink->Write(level, message);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = Sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() {
    Sinks().clear();
}

}  // namespace engine
