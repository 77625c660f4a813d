/*
 * Builds the count-down's canvas, badge and label, and animates every change of the figure. The
 * code that counts just writes the label's text; CounterPop polls that text each frame, and a
 * difference from the last text seen restarts the pop. Nothing has to tell the animation that a
 * figure changed.
 */
#include "game/screens/start_counter_overlay.h"

#include <algorithm>
#include <string>

#include "game/screens/screen_canvas.h"
#include "game/screens/ui_theme.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sorting_order.h"

using namespace engine;
using ui::Anchor;

namespace screens {
namespace {

constexpr int kFontSize = 112;

// Each new figure lands big and settles, in real time like the count itself; "GO" is green.
class CounterPop : public Behaviour {
  public:
    Ref<ui::Text> label;
    Ref<ui::Image> badge;

    // Forgetting the last figure makes a counter shown again pop even if its text is still the
    // same "3".
    void OnEnable() override { shown_.clear(); }
    void Update() override {
        ui::Text* text = label.Get();
        if (!text) return;
        if (text->text != shown_) {
            shown_ = text->text;
            age_ = 0;
            const bool go = shown_ == "GO";
            text->color = go ? theme::kPrimary : theme::kInk;
            if (ui::Image* b = badge.Get()) b->color = go ? kGoBadge : kBadge;
        }
        age_ += Time::unscaledDeltaTime();
        const float t = std::min(age_ / kSettleSeconds, 1.f);
        const float grow = (1 - t) * (1 - t);  // eases out
        // The size falls from 145% to 100% of kFontSize: 162 at t = 0, 124 at t = 0.5 (grow 0.25),
        // 112 from 0.3 s on.
        text->fontSize = static_cast<int>(kFontSize * (1 + 0.45f * grow));
        text->color.a = 0.55f + 0.45f * t;
    }

  private:
    static constexpr float kSettleSeconds = 0.3f;
    static constexpr ui::Color kBadge{0.f, 0.f, 0.f, 0.5f};
    static constexpr ui::Color kGoBadge{0.05f, 0.16f, 0.08f, 0.6f};
    std::string shown_;
    float age_ = 0;
};

}  // namespace

StartCounterOverlay BuildStartCounterOverlay(GameObject* gamePlayScreen) {
    StartCounterOverlay o;
    GameObject* canvas =
        CreateScreenCanvas("StartCounter", ui::SortingOrder::kScreens + 2, gamePlayScreen);
    canvas->GetComponent<ui::Canvas>()->matchWidthOrHeight = 0.5f;
    // Images and labels only: nothing here takes the pointer.
    o.root = ui::CreateRect(canvas, "StartCounterObject", ui::Inset(0));
    ui::Image* badge = ui::CreateImage(o.root, "Badge", {Anchor::Center, {200, 200}, {0, 40}},
                                       theme::Circle({0, 0, 0, 0.5f}));
    // The negative inset makes the label 60 larger than the 200 badge on each side, 320 in all,
    // which leaves the enlarged figure room.
    o.text = ui::CreateLabel(
        badge->gameObject(), "StartCounterText", ui::Inset(-60), "3",
        {.fontSize = kFontSize, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    auto* pop = o.root->AddComponent<CounterPop>();
    // Update does nothing while the label is unset, and the badge is optional to it.
    pop->label.Reset(o.text);
    pop->badge.Reset(badge);
    return o;
}

}  // namespace screens
