#pragma once
// A short banner at the top of the arena: "Your turn" when the player may shoot again, "Enemy
// turn" when the enemy leader stops to aim, and the outcome when the level ends. It slides in,
// stays a moment and fades.
#include <string>

#include "gameplay/ai.h"
#include "gameplay/app_controller.h"
#include "gameplay/touch_controller.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_rect.h"

class TurnBanner : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> back;
    engine::Ref<TouchController> touch;
    engine::Ref<AppController> level;
    float holdSeconds = 1.1f;

    enum class Turn { None, Player, Enemy };
    // The turn as the banner sees it now.
    Turn Current() const;
    // Shows words in a colour for `hold` seconds; a later call replaces it.
    void Show(const std::string& words, const engine::ui::Color& color, float hold);
    // Ends the turn announcements (the level is over).
    void Finish() { finished_ = true; }
    bool showing() const { return age_ >= 0; }
    const std::string& words() const { return words_; }

    void Start() override;
    void Update() override;

  private:
    mutable engine::Ref<Ai> ai_;
    Turn last_ = Turn::None;
    float age_ = -1, hold_ = 0;
    bool finished_ = false;
    std::string words_;
    engine::ui::Color color_{1.f};
};
