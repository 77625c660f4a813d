#pragma once
// Analytics: starts the analytics service and turns the wrapper's scene, level and house-ad events
// into the service's progression and ad events.
#include <cstdint>
#include <string>

#include "kit/shared/enums.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace Quillmark::Adloom {

class AL_Analytics : public engine::Behaviour {
  public:
    engine::GameObject* AnalyticsTemplate = nullptr;

    void InitializeAnalytics();
    void SceneLoadEvent(const std::string& LevelName);
    void SceneLoadEvent(const std::string& LevelName, int32_t LevelIndex);
    void LevelStartEvent(const std::string& LevelIndex);
    void LevelWinEvent(const std::string& LevelIndex);
    void LevelFailedEvent(const std::string& LevelIndex);
    void CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName);
    void CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName);
};

}  // namespace Quillmark::Adloom
