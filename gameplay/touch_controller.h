#pragma once
// The full-screen touch area: a short tap fires; a press held longer than 0.1 s and dragged makes
// the character run and steer towards the drag direction. A drag that starts moving before the
// press counts as long is held back, not dropped: it steers from where it began as soon as the
// press has lasted 0.1 s, unless it was let go before.
#include <glm/vec2.hpp>

#include "gameplay/player_controller.h"
#include "platform/ui/event_handlers.h"

class TouchController : public engine::Behaviour,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IDragHandler,
                        public engine::ui::IEndDragHandler {
  public:
    static constexpr float kTapSeconds = 0.1f;

    engine::Ref<PlayerController> player;
    bool shortClick = false;
    bool longClick = false;
    engine::Ref<engine::Animator> RotaterAnim;

    void Update() override;
    void OnPointerDown(const engine::ui::PointerEventData& data) override;
    void OnBeginDrag(const engine::ui::PointerEventData& data) override;
    void OnDrag(const engine::ui::PointerEventData& data) override;
    void OnEndDrag(const engine::ui::PointerEventData& data) override;

  private:
    // Starts the run and steer of a drag that began at initialPosition, if the press allows it.
    bool BeginSteering();
    void Steer(glm::vec2 to);

    glm::vec2 initialPosition{0.f};
    float temps = 0;
    bool steering_ = false;  // the current drag was accepted
    bool waiting_ = false;   // the current drag began before the press counted as long
    glm::vec2 lastDrag_{0.f};
};
