#include "game/arena_hud.h"

#include <string>

#include "game/screens/ui_theme.h"
#include "platform/render/frame_rate_counter.h"
#include "platform/ui/ui.h"

using namespace engine;
using ui::Anchor;
using ui::TextAnchor;

namespace {

namespace theme = screens::theme;

constexpr ui::Color kCard{0.f, 0.f, 0.f, 0.5f};

// One tutorial card: a gesture drawn in circles over a title and a line of help.
GameObject* TutorialCard(GameObject* panel, const std::string& name, Anchor corner, float x,
                         const std::string& title, const std::string& help, bool drag) {
    GameObject* card =
        ui::CreateImage(panel, name, {corner, {156, 138}, {x, 14}}, theme::Panel(kCard))
            ->gameObject();
    GameObject* gesture = ui::CreateRect(card, "Gesture", {Anchor::Top, {120, 40}, {0, -12}});
    const float touchX = drag ? -24 : 0;
    ui::CreateImage(gesture, "Ring", {Anchor::Center, {38, 38}, {touchX, 0}},
                    theme::Circle({1, 1, 1, 0.22f}));
    ui::CreateImage(gesture, "Touch", {Anchor::Center, {18, 18}, {touchX, 0}},
                    theme::Circle(theme::kGold));
    if (drag)
        ui::CreateImage(gesture, "Arrow", {Anchor::Center, {30, 30}, {26, 0}},
                        theme::Icon("ArrowRight", theme::kGold));
    ui::CreateLabel(card, "Title", {Anchor::Top, {150, 26}, {0, -56}}, title,
                    {.fontSize = 18, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    ui::CreateLabel(
        card, "Help", {Anchor::Top, {140, 48}, {0, -82}}, help,
        {.fontSize = 14, .alignment = TextAnchor::UpperCenter, .color = {1, 1, 1, 0.75f}});
    return card;
}

}  // namespace

ArenaHud BuildArenaHud(GameObject* parent) {
    ArenaHud hud;
    GameObject* canvas = GameObject::Create("Canvas", parent ? parent->transform() : nullptr);
    canvas->SetLayer(5);
    // Halfway between width and height: the portrait HUD keeps its size in a landscape window.
    canvas->AddComponent<ui::Canvas>()->matchWidthOrHeight = 0.5f;

    // First, so that it lies under the rest; invisible, it takes every touch they let through.
    ui::Image* touchArea =
        ui::CreatePanel(canvas, "TouchControl", ui::Inset(0), {.color = {0, 0, 0, 0}});
    hud.touch = touchArea->gameObject()->AddComponent<TouchController>();

    // Under the finish, where the arena leaves the screen free. The interface controller switches
    // it off in production builds.
    ui::Text* fps = ui::CreateLabel(
        canvas, "FrameRateCounter", {Anchor::Bottom, {200, 22}, {0, 4}}, "",
        {.fontSize = 14, .alignment = TextAnchor::MiddleCenter, .color = {0.75f, 1, 0.75f, 0.7f}});
    fps->gameObject()->AddComponent<FrameRateCounter>();

    // Images and labels only: the touches go on to the touch area.
    hud.tutorialPanel = ui::CreateRect(canvas, "TutorialPanel", ui::Inset(0));
    TutorialCard(hud.tutorialPanel, "TapCard", Anchor::BottomLeft, 12, "TAP TWICE",
                 "to shoot when the line lines up", false);
    TutorialCard(hud.tutorialPanel, "DragCard", Anchor::BottomRight, -12, "HOLD & DRAG",
                 "to run and steer", true);

    hud.top = screens::BuildGamePlayHud(parent);
    hud.coinText = hud.top.coins;
    return hud;
}
