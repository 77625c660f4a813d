#pragma once
// Keeps the coin count in step with the saved balance. Coins won with a level count up to the
// new balance while the figure swells, so the reward is seen arriving; any other change shows at
// once, with a short pop when the balance grew.
#include "platform/ui/graphics.h"

class CoinCounter : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> label;  // the counter's own text when unset
    float countSeconds = 0.8f;            // how long a win's count takes, however many coins

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    static constexpr float kPopSeconds = 0.4f;
    bool started_ = false, countNextGain_ = false;
    int shown_ = 0, target_ = 0;
    float from_ = 0, elapsed_ = 0, pop_ = 0;
    bool counting_ = false;
    int baseSize_ = 0;
};
