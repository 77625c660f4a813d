#pragma once
// A full-screen colour over the arena that flares and fades (a hit), or settles and stays (the
// moment a level is lost). It never catches the pointer.
#include "platform/ui/graphics.h"

class ScreenFlash : public engine::Behaviour {
  public:
    // Shows the colour at its alpha and fades it out over `seconds`.
    void Flash(const engine::ui::Color& color, float seconds);
    // Shows the colour at half its alpha at once, deepens it to its alpha over `seconds` and
    // keeps it.
    void Settle(const engine::ui::Color& color, float seconds);
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::ui::Image> image_;
    engine::ui::Color color_{0.f};
    float duration_ = 0, elapsed_ = 0;
    bool settle_ = false;
};
