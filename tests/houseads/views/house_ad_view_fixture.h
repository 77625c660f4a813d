#pragma once
// House-ad views built from the game's own templates, under a started mediation controller (so
// displays and clicks reach the recording analytics service), with links going to a recording
// opener and taps given through the pointer as a player gives them.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/house_ad_templates.h"
#include "houseads/orvo_ads.h"
#include "houseads/views/orvo_ads_views.h"
#include "mediation/mediation_fixture.h"
#include "platform/core/image.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_rect.h"
#include "support/recording_services.h"

namespace house_ad_test {

using Quillmark::OrvoAds::Texture;
using Quillmark::Shared::AdTypes;
using Quillmark::Shared::Orientation;

// The development server's creatives, as the cache holds them after a download.
inline std::string Creative(const std::string& link) {
    return std::string(RICOCHET_SOURCE_DIR "/resources/devserver/ads/") + link;
}
// 2.0 s, 320 x 180, 15 fps.
inline constexpr double kClipLength = 2.0;

class HouseAdViewTest : public testing_support::MediationTest {
  protected:
    HouseAdViewTest() {
        Quillmark::Shared::SharedUtils::GameOrientation = Orientation::Portrait;
        screens::RegisterHouseAdTemplates();
        // The scene's pointer handling, as every screen of the game has it.
        engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        opener = &engine().services().Provide<services::UrlOpener>(
            std::make_unique<testing_support::RecordingUrlOpener>());
        adloom = StartedController();
        analytics->events.clear();
        Forget();
    }

    template <class View>
    View* Build(AdTypes format) {
        engine::GameObject* ad = screens::BuildHouseAd(format, Orientation::Portrait);
        return ad ? ad->GetComponent<View>() : nullptr;
    }

    // A plain picture, told apart by its size.
    static Texture Picture(int width, int height) {
        auto image = std::make_shared<engine::Image>();
        image->width = width;
        image->height = height;
        image->rgba.assign(static_cast<size_t>(width) * height * 4, 200);
        return image;
    }

    // A press and release in the middle of the object, a frame each.
    void Tap(const engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        const glm::vec2 at = engine::ui::ScreenRectOf(object).center();
        engine::Input::FeedPointer({engine::PointerEventType::Down, at});
        Step();
        engine::Input::FeedPointer({engine::PointerEventType::Up, at});
        Step();
    }
    template <class T>
    void Tap(const engine::Ref<T>& widget) {
        ASSERT_TRUE(widget);
        Tap(widget->gameObject());
    }

    int Events(const std::string& text) const {
        int n = 0;
        for (const auto& e : analytics->events) n += e == text;
        return n;
    }

    testing_support::RecordingUrlOpener* opener = nullptr;
    Quillmark::Adloom::Adloom* adloom = nullptr;
};

}  // namespace house_ad_test
