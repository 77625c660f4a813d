#pragma once
// A recording analytics service. Put it in place with
//
//   auto& analytics = engine().services().Provide<services::Analytics>(
//       std::make_unique<testing_support::RecordingAnalytics>());
//
// Every event is kept as text in the order it came: "Progression(Start,GamePlay,3)",
// "Ad(Show,Banner,orvoadicon,X)", "Initialize", "SetKeys(0)".
#include <string>
#include <vector>

#include "platform/services/analytics.h"

namespace testing_support {

class RecordingAnalytics : public services::Analytics {
  public:
    void SetKeys(int platformEntry, const services::AnalyticsKeys& keys) override;
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void ProgressionEvent(services::ProgressionStatus status,
                          const std::string& progression01) override;
    void ProgressionEvent(services::ProgressionStatus status, const std::string& progression01,
                          const std::string& progression02) override;
    void AdEvent(services::AdAction action, services::AdEventType type,
                 const std::string& adNetwork, const std::string& placement) override;

    std::vector<std::string> events;
    // The keys given per platform entry, latest last.
    std::vector<std::pair<int, services::AnalyticsKeys>> keys;

  private:
    bool initialized_ = false;
};

}  // namespace testing_support
