#pragma once
// The arena's screen-space layer: the full-screen touch area under everything, the flash that
// colours the screen on a hit, the top bar (pause button, level progress, coins), the frame-rate
// counter, the turn banner and the tutorial, whose two cards sit in the bottom corners beside the
// finish. In portrait the bar and the banner sit in a band above the arena, in landscape in the
// bands at its sides; the camera keeps the arena out of those bands, so nothing covers the team,
// the gate or the finish.
#include <glm/vec2.hpp>

#include "game/effects/screen_flash.h"
#include "game/effects/turn_banner.h"
#include "game/screens/gameplay_hud.h"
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
    screens::GamePlayHud top;
};

// Places the HUD for the window's orientation and keeps the arena in the camera's view clear of
// it; a landscape screen also looks at the arena from lower down, which shortens it to fill the
// height. Follows the window when it turns.
class ArenaLayout : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> camera;
    float portraitPitch = 55, landscapePitch = 50;  // degrees down from the horizon
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::UIRect> pause, progress, coins, frameRate, banner;

    bool landscape() const { return landscape_; }
    void Start() override;
    void Update() override;

  private:
    void Apply(bool landscape);
    glm::ivec2 screen_{0};
    bool landscape_ = false;
    bool applied_ = false;
};

// Builds the canvas "Canvas" with the touch area, the flash, the banner and the tutorial, and the
// top bar, under `parent`; the scene's event system is the frame's. `camera` is the arena's.
ArenaHud BuildArenaHud(engine::GameObject* parent, engine::Camera* camera);
