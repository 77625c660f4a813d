#pragma once
// The game-analytics SDK: initialisation, progression events and ad events.
//
//   engine::GetService<services::Analytics>().ProgressionEvent(
//       services::ProgressionStatus::Complete, "7");
//
// The desktop build appends one JSON object a line to "Analytics.jsonl" in the data directory:
// the event kind, its fields and the time. No key or device id ever goes into it. Tests provide
// a recording fake.
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace services {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show, Clicked };
enum class AdEventType { Banner, Interstitial, Video, Undefined };

// The SDK's own settings: a game key and a secret key per platform entry (the first is the
// Google build's, the second the Apple build's).
struct AnalyticsKeys {
    std::string gameKey;
    std::string secretKey;
};

class Analytics {
  public:
    virtual ~Analytics() = default;

    virtual void SetKeys(int platformEntry, const AnalyticsKeys& keys) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression01) = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                  const std::string& progression02) = 0;
    virtual void AdEvent(AdAction action, AdEventType type, const std::string& adNetwork,
                         const std::string& placement) = 0;

    // The file-backed SDK.
    static std::unique_ptr<Analytics> CreateService(engine::Engine& engine);
};

}  // namespace services
