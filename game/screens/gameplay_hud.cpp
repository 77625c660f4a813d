#include "game/screens/gameplay_hud.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/screens/gameplay_widgets.h"
#include "game/screens/screen_canvas.h"
#include "game/screens/ui_theme.h"
#include "kit/save/save_data.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sorting_order.h"

using namespace engine;
using ui::Anchor;

namespace screens {
namespace {

constexpr ui::Color kBar{0.f, 0.f, 0.f, 0.5f};
constexpr ui::Color kTrack{1.f, 1.f, 1.f, 0.16f};

// Shows the saved coin balance and pops the figure when it grows.
class CoinCounter : public Behaviour {
  public:
    Ref<ui::Text> label;
    int baseSize = 26;

    void Update() override {
        const auto& save = Quillmark::Lumora::Generic::SaveData::Instance.get();
        ui::Text* text = label.Get();
        if (!save || !text) return;
        if (save->Coins != shown_) {
            if (shown_ != kNothingShown && save->Coins > shown_) pop_ = 1;
            shown_ = save->Coins;
            text->text = std::to_string(shown_);
        }
        pop_ = std::max(0.f, pop_ - Time::unscaledDeltaTime() / kPopSeconds);
        text->fontSize = static_cast<int>(static_cast<float>(baseSize) * (1 + 0.35f * pop_));
    }

  private:
    static constexpr int kNothingShown = std::numeric_limits<int>::min();
    static constexpr float kPopSeconds = 0.4f;
    int shown_ = kNothingShown;
    float pop_ = 0;
};

// A round level number: gold for this level, muted for the next.
ui::Text* LevelBadge(GameObject* parent, const std::string& name, Anchor side, ui::Color colour) {
    ui::Image* badge =
        ui::CreateImage(parent, name, {side, {44, 44}, {0, 0}}, theme::Circle(colour));
    return ui::CreateLabel(
        badge->gameObject(), "Number", ui::Inset(0), "1",
        {.fontSize = 22, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
}

}  // namespace

GamePlayHud BuildGamePlayHud(GameObject* gamePlayScreen) {
    GamePlayHud hud;
    // Over the arena's touch area, which takes every press the bar lets through; scaled as the
    // arena's own layer is, so the two stay clear of each other in either orientation.
    hud.root = CreateScreenCanvas("GamePlayHud", ui::SortingOrder::kScreens + 1, gamePlayScreen);
    hud.root->GetComponent<ui::Canvas>()->matchWidthOrHeight = 0.5f;

    hud.pauseButton =
        CreateDialogIconButton(hud.root, "PauseButton", {Anchor::TopLeft, {60, 60}, {14, -12}},
                               kBar, "Pause", false, nullptr)
            .button;

    // This level, the bar of its sub-levels, the next level.
    ui::Image* panel = ui::CreateImage(hud.root, "SubLevelPanel",
                                       {Anchor::Top, {216, 52}, {0, -16}}, theme::Pill(kBar, 52));
    hud.subLevelPanel = panel->gameObject();
    GameObject* inner = ui::CreateRect(hud.subLevelPanel, "Inner", ui::Inset({4, 4, 4, 4}));
    ui::Image* track =
        ui::CreateImage(inner, "Track", {Anchor::Center, {110, 14}}, theme::Pill(kTrack, 14));
    hud.progress = ui::CreateImage(track->gameObject(), "Fill", ui::Inset(0),
                                   theme::Pill(theme::kPrimary, 14));
    hud.progress->SetFillAmount(0);
    hud.progress->gameObject()->AddComponent<FillByWidth>();
    hud.currentLevel = LevelBadge(inner, "CurrentLevel", Anchor::Left, theme::kGold);
    hud.nextLevel = LevelBadge(inner, "NextLevel", Anchor::Right, theme::kMuted);

    // The coin balance: a coin and the figure, right-aligned against the screen's edge.
    ui::Image* purse = ui::CreateImage(hud.root, "Coins", {Anchor::TopRight, {116, 52}, {-14, -16}},
                                       theme::Pill(kBar, 52));
    ui::CreateImage(purse->gameObject(), "Coin", {Anchor::Left, {36, 36}, {8, 0}},
                    theme::Icon("Coin", theme::kGold));
    hud.coins = ui::CreateLabel(purse->gameObject(), "CoinText", ui::Inset({46, 0, 16, 0}), "0",
                                {.fontSize = 26,
                                 .alignment = ui::TextAnchor::MiddleRight,
                                 .color = theme::kGold,
                                 .fontStyle = ui::FontStyle::Bold});
    purse->gameObject()->AddComponent<CoinCounter>()->label.Reset(hud.coins);
    return hud;
}

}  // namespace screens
