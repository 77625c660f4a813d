#pragma once
// Analytics: starts the analytics service and turns the wrapper's scene, level and house-ad events
// into the service's progression and ad events.
#include <cstdint>
#include <string>

#include "kit/shared/enums.h"
#include "platform/core/component.h"
#include "platform/core/resources.h"
#include "platform/services/analytics.h"

namespace Quillmark::Adloom {

class AL_Analytics : public engine::Behaviour {
  public:
    // The analytics service's own object, cloned under the controller's object so that it lives
    // as long as the controller.
    static constexpr const char* kTemplatePath = "Quillmark/Adloom/Analytics";
    static constexpr const char* kTemplateObjectName = "Analytics";
    // Registers the stock template at kTemplatePath; the game does this once at start-up.
    static void RegisterTemplate();

    engine::TemplateRef AnalyticsTemplate;

    void InitializeAnalytics();
    void SceneLoadEvent(const std::string& LevelName);
    void SceneLoadEvent(const std::string& LevelName, int32_t LevelIndex);
    void LevelStartEvent(const std::string& LevelIndex);
    void LevelWinEvent(const std::string& LevelIndex);
    void LevelFailedEvent(const std::string& LevelIndex);
    void CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName);
    void CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName);

  private:
    void HouseAdEvent(services::AdAction action, Shared::AdTypes adType,
                      const std::string& ApplicationName);
};

}  // namespace Quillmark::Adloom
