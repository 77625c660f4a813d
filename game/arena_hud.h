#pragma once
// The arena's screen-space layer: the full-screen touch area under everything, the flash that
// colours the screen on a hit, the coin count, the frame-rate counter, the turn banner and the
// tutorial panel. In portrait they sit in bands above and below the arena, in landscape at its
// sides; the camera keeps the arena out of those bands, so nothing covers the team, the gate or
// the finish.
#include <glm/vec2.hpp>

#include "game/effects/screen_flash.h"
#include "game/effects/turn_banner.h"
#include "gameplay/touch_controller.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_rect.h"

struct ArenaHud {
    TouchController* touch = nullptr;
    engine::ui::Text* coinText = nullptr;
    engine::GameObject* tutorialPanel = nullptr;
    ScreenFlash* flash = nullptr;
    TurnBanner* banner = nullptr;
};

// Places the HUD for the window's orientation and keeps the arena in the camera's view clear of
// it; a landscape screen also looks at the arena from lower down, which shortens it to fill the
// height. Follows the window when it turns.
class ArenaLayout : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> camera;
    float portraitPitch = 55, landscapePitch = 50;  // degrees down from the horizon
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::UIRect> coins, frameRate, banner, tutorial;

    bool landscape() const { return landscape_; }
    void Start() override;
    void Update() override;

  private:
    void Apply(bool landscape);
    glm::ivec2 screen_{0};
    bool landscape_ = false;
    bool applied_ = false;
};

// Builds the canvas "Canvas" with the HUD and the scene's event system.
ArenaHud BuildArenaHud(engine::Camera* camera);
