#include "game/screens/gameplay_hud.h"

#include <string>

#include "game/effects/coin_counter.h"
#include "game/screens/gameplay_widgets.h"
#include "game/screens/screen_canvas.h"
#include "game/screens/ui_theme.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sorting_order.h"

using namespace engine;
using ui::Anchor;

namespace screens {
namespace {

constexpr ui::Color kBar{0.f, 0.f, 0.f, 0.5f};
constexpr ui::Color kTrack{1.f, 1.f, 1.f, 0.16f};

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
