#pragma once
// The desktop's analytics SDK: each event becomes one JSON object on its own line, appended to
// "Analytics.jsonl" in the data directory:
//
//   {"event":"initialize","time":"2025-03-01T12:00:00.250Z"}
//   {"event":"progression","status":"start","progression01":"GamePlay","progression02":"3",
//    "time":"..."}
//   {"event":"ad","action":"show","adType":"banner","adNetwork":"orvoadicon",
//    "placement":"X","time":"..."}
//
// "time" is when the event happened, ISO-8601 in UTC with milliseconds. Events before
// Initialize are kept in memory (up to kMaxQueued) and written right after the initialize line,
// as the phone SDKs queue them. The keys stay in memory: they are never written or logged.
// A file that cannot be written costs one warning; the events are dropped and the game goes on.
#include <deque>
#include <filesystem>
#include <string>

#include "platform/services/analytics.h"

namespace services {

class FileAnalytics : public Analytics {
  public:
    static constexpr const char* kFileName = "Analytics.jsonl";
    static constexpr size_t kMaxQueued = 1000;
    // A longer name or placement is cut (on a character boundary), so no caller can bloat the
    // file.
    static constexpr size_t kMaxFieldBytes = 256;

    // Writes to `file`; by default kFileName in the data directory as it is at the first write.
    explicit FileAnalytics(std::filesystem::path file = {});
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    void SetKeys(int platformEntry, const AnalyticsKeys& keys) override;
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void ProgressionEvent(ProgressionStatus status, const std::string& progression01) override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                          const std::string& progression02) override;
    void AdEvent(AdAction action, AdEventType type, const std::string& adNetwork,
                 const std::string& placement) override;

    // Whether keys were set for a platform entry (0 the Google build's, 1 the Apple build's).
    bool HasKeys(int platformEntry) const;
    size_t queued() const { return queue_.size(); }

  private:
    void Record(const std::string& line);
    void Append(const std::string& line);
    void WarnOnce(const std::string& problem);

    std::filesystem::path path_;
    int fd_ = -1;
    bool initialized_ = false;
    bool warned_ = false;
    bool queueFullWarned_ = false;
    AnalyticsKeys keys_[2];
    std::deque<std::string> queue_;
};

}  // namespace services
