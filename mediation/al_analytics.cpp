/*
 * Forwards scene, level and house-ad events to the analytics service and writes a matching line to
 * the wrapper's log. The scene and level methods translate directly into a progression status.
 * Both house-ad methods meet in HouseAdEvent, which first maps the ad format and sends no event
 * when the format has no counterpart. Names reach the service unchanged; only the log copy goes
 * through TextForLog.
 */
#include "mediation/al_analytics.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "kit/shared/shared_utils.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/text_for_log.h"

namespace Quillmark::Adloom {
namespace {

using services::AdEventType;
using services::ProgressionStatus;
using Shared::AdTypes;
using Shared::SharedUtils;

constexpr const char* kService = "Analytics: ";

services::Analytics& Service() {
    return engine::GetService<services::Analytics>();
}

// REWARDED is a network format, not a house ad, and a number that names no format is not one
// either: neither is reported.
std::optional<AdEventType> MapAdType(AdTypes adType) {
    // There is no default label, so a number outside the enumeration drops to the return below,
    // and a compiler that warns about unhandled enumerators will point here when a format is
    // added.
    switch (adType) {
        case AdTypes::ICON:
        case AdTypes::BANNER:
            return AdEventType::Banner;
        case AdTypes::INTERSTITIAL:
        case AdTypes::INTERSTITIALVIDEO:
            return AdEventType::Interstitial;
        case AdTypes::VIDEO:
            return AdEventType::Video;
        case AdTypes::NATIVE:
        case AdTypes::NATIVEVIDEO:
            // Undefined is still a value: native ads are reported under that type, whereas
            // REWARDED yields no value and so no event.
            return AdEventType::Undefined;
        case AdTypes::REWARDED:
            break;
    }
    return std::nullopt;
}

// Puts a fixed prefix before the lower-cased format name, so a format spelled "BANNER" becomes
// "orvoadbanner".
std::string AdNetworkName(AdTypes adType) {
    std::string name = Shared::ToString(adType);
    // The lambda takes unsigned char because std::tolower has undefined behaviour for negative
    // values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "orvoad" + name;
}

void Say(const std::string& message) {
    SharedUtils::ShowMessage_AL(kService + message);
}

}  // namespace

// Must run before InitializeAnalytics, which looks the template up by the same path.
void AL_Analytics::RegisterTemplate() {
    engine::Resources::RegisterTemplate(
        kTemplatePath, [] { return engine::GameObject::Create(kTemplateObjectName); });
}

void AL_Analytics::InitializeAnalytics() {
    Say("Setting up the analytics service.");
    AnalyticsTemplate = engine::Resources::LoadTemplate(kTemplatePath);
    if (AnalyticsTemplate)
        engine::Instantiate(AnalyticsTemplate, transform());
    else
        // The service works without its object; only the object's own extras are missing.
        SharedUtils::ShowWarning_AL(std::string(kService) + "No template at " + kTemplatePath +
                                    "; the analytics service starts without it.");
    // A mediation start that runs again attaches another component; the service starts once.
    if (!Service().IsInitialized()) Service().Initialize();
}

void AL_Analytics::SceneLoadEvent(const std::string& LevelName) {
    Service().ProgressionEvent(ProgressionStatus::Start, LevelName);
    Say("Scene Started: " + services::TextForLog(LevelName));
}

void AL_Analytics::SceneLoadEvent(const std::string& LevelName, int32_t LevelIndex) {
    const std::string level = std::to_string(LevelIndex);
    // The index travels as text in a second progression field, so 7 is sent as "7"; the overload
    // without an index leaves that field out.
    Service().ProgressionEvent(ProgressionStatus::Start, LevelName, level);
    Say("Scene Started: " + services::TextForLog(LevelName) + ", Level: " + level);
}

// The level text fills the first progression field, the one SceneLoadEvent uses for the scene
// name.
void AL_Analytics::LevelStartEvent(const std::string& LevelIndex) {
    Service().ProgressionEvent(ProgressionStatus::Start, LevelIndex);
    Say("Level Start: " + services::TextForLog(LevelIndex));
}

void AL_Analytics::LevelWinEvent(const std::string& LevelIndex) {
    Service().ProgressionEvent(ProgressionStatus::Complete, LevelIndex);
    Say("Level Win: " + services::TextForLog(LevelIndex));
}

void AL_Analytics::LevelFailedEvent(const std::string& LevelIndex) {
    Service().ProgressionEvent(ProgressionStatus::Fail, LevelIndex);
    Say("Level Fail: " + services::TextForLog(LevelIndex));
}

void AL_Analytics::CrossPromoAdDisplayed(AdTypes adType, const std::string& ApplicationName) {
    HouseAdEvent(services::AdAction::Show, adType, ApplicationName);
}

void AL_Analytics::CrossPromoAdClicked(AdTypes adType, const std::string& ApplicationName) {
    HouseAdEvent(services::AdAction::Clicked, adType, ApplicationName);
}

void AL_Analytics::HouseAdEvent(services::AdAction action, AdTypes adType,
                                const std::string& ApplicationName) {
    // Only the service event depends on the mapping; the log line below is written for every
    // format.
    if (const auto type = MapAdType(adType))
        Service().AdEvent(action, *type, AdNetworkName(adType), ApplicationName);
    // The application's name comes from the server: one log line stays one line.
    Say("OrvoAds [" + Shared::ToString(adType) + "] " +
        (action == services::AdAction::Show ? "Displayed" : "Clicked") +
        ", Application Name: " + services::TextForLog(ApplicationName) +
        ", Platform: " + Shared::ToString(SharedUtils::Platform.get()));
}

}  // namespace Quillmark::Adloom
