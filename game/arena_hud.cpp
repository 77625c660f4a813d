#include "game/arena_hud.h"

#include "platform/render/frame_rate_counter.h"
#include "platform/ui/ui.h"

using namespace engine;
using ui::Anchor;
using ui::TextAnchor;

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

    hud.coinText = ui::CreateLabel(
        canvas, "CoinText", {Anchor::TopRight, {180, 56}, {-24, -24}}, "",
        {.fontSize = 40, .alignment = TextAnchor::MiddleRight, .color = {1, 0.85f, 0.3f, 1}});
    ui::Text* fps = ui::CreateLabel(
        canvas, "FrameRateCounter", {Anchor::TopLeft, {280, 32}, {16, -16}}, "",
        {.fontSize = 20, .alignment = TextAnchor::UpperLeft, .color = {0.75f, 1, 0.75f, 0.9f}});
    fps->gameObject()->AddComponent<FrameRateCounter>();

    ui::Image* tutorial =
        ui::CreateImage(canvas, "TutorialPanel", {Anchor::BottomStretch, {-60, 150}, {0, 40}},
                        {.color = {0, 0, 0, 0.55f}});
    ui::CreateLabel(tutorial->gameObject(), "Text", ui::Inset(0),
                    "Tap twice to shoot when the line lines up.\nHold and drag to run.",
                    {.fontSize = 20});
    hud.tutorialPanel = tutorial->gameObject();
    return hud;
}
