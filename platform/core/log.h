#pragma once
// The engine log: three levels, any number of sinks. Everything the game says goes through here.
// Registered secrets (the developer signature, ad keys) are scrubbed from every message before
// any sink sees it, so no line, whoever wrote it, can carry one.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Writes one line per message to standard output; warnings and errors carry a prefix.
class ConsoleSink : public LogSink {
  public:
    void Write(LogLevel level, std::string_view message) override;
};

// Appends one line per message to a file.
class FileSink : public LogSink {
  public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void Write(LogLevel level, std::string_view message) override;
    bool IsOpen() const { return file_ != nullptr; }

  private:
    std::FILE* file_ = nullptr;
};

// Keeps every message in memory; tests read it back.
class CaptureSink : public LogSink {
  public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    void Write(LogLevel level, std::string_view message) override;
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
};

class Log {
  public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();

    // What a secret becomes in the log.
    static constexpr std::string_view kRedacted = "<redacted>";
    // Shorter values are ignored: they would blank out ordinary words and numbers, and no real
    // signature or key is that short.
    static constexpr size_t kMinSecretLength = 8;

    // From now on the value, as written and percent-encoded, never reaches a sink.
    static void AddSecret(std::string_view secret);
    static void ClearSecrets();
    // The message with every registered secret replaced by kRedacted.
    static std::string Redact(std::string_view message);

  private:
    static std::vector<std::shared_ptr<LogSink>>& Sinks();
    static std::vector<std::string>& Secrets();
};

const char* LogLevelName(LogLevel level);

}  // namespace engine
