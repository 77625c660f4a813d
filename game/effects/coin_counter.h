#pragma once
// Keeps the coin count in step with the balance: when coins are won it counts up to the new
// balance and swells briefly, so a reward is seen arriving.
#include "platform/ui/graphics.h"

class CoinCounter : public engine::Behaviour {
  public:
    float countSeconds = 0.8f;  // how long the count takes, however many coins

    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::ui::Text> text_;
    int shown_ = -1;
    float from_ = 0, to_ = 0, elapsed_ = 0;
    int baseSize_ = 0;
};
