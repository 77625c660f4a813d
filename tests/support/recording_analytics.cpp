/*
 * Turns each recorded call into one string in `events`, so a test can compare a whole sequence as
 * text. Enum values are named by StatusName and TypeName on the way, and Initialize is what makes
 * IsInitialized true.
 */
#include "support/recording_analytics.h"

namespace testing_support {
namespace {

// Without a default case, a compiler that checks switches can point out a status that has no name
// here; at run time such a value becomes "?".
const char* StatusName(services::ProgressionStatus status) {
    switch (status) {
        case services::ProgressionStatus::Start:
            return "Start";
        case services::ProgressionStatus::Complete:
            return "Complete";
        case services::ProgressionStatus::Fail:
            return "Fail";
    }
    return "?";
}

const char* TypeName(services::AdEventType type) {
    switch (type) {
        case services::AdEventType::Banner:
            return "Banner";
        case services::AdEventType::Interstitial:
            return "Interstitial";
        case services::AdEventType::Video:
            return "Video";
        case services::AdEventType::Undefined:
            return "Undefined";
    }
    return "?";
}

}  // namespace

// The event text holds only the platform entry, so a test on the keys must look in `keys`. A
// second call for the same entry adds a second pair.
void RecordingAnalytics::SetKeys(int platformEntry, const services::AnalyticsKeys& given) {
    keys.emplace_back(platformEntry, given);
    events.push_back("SetKeys(" + std::to_string(platformEntry) + ")");
}

void RecordingAnalytics::Initialize() {
    initialized_ = true;
    events.push_back("Initialize");
}

void RecordingAnalytics::ProgressionEvent(services::ProgressionStatus status,
                                          const std::string& progression01) {
    events.push_back(std::string("Progression(") + StatusName(status) + "," + progression01 + ")");
}

void RecordingAnalytics::ProgressionEvent(services::ProgressionStatus status,
                                          const std::string& progression01,
                                          const std::string& progression02) {
    events.push_back(std::string("Progression(") + StatusName(status) + "," + progression01 + "," +
                     progression02 + ")");
}

// An action other than Show is written as "Clicked". Show, Video, "net" and "X" give
// "Ad(Show,Video,net,X)".
void RecordingAnalytics::AdEvent(services::AdAction action, services::AdEventType type,
                                 const std::string& adNetwork, const std::string& placement) {
    events.push_back(std::string("Ad(") +
                     (action == services::AdAction::Show ? "Show" : "Clicked") + "," +
                     TypeName(type) + "," + adNetwork + "," + placement + ")");
}

}  // namespace testing_support
