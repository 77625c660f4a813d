#include "game/arena_hud.h"

#include <algorithm>

#include "game/effects/coin_counter.h"
#include "game/screens/ui_theme.h"
#include "platform/render/frame_rate_counter.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

using namespace engine;
using ui::Anchor;
using ui::TextAnchor;
namespace theme = screens::theme;

namespace {

// Share of the view kept clear of the arena for the HUD: left, bottom, right, top.
constexpr glm::vec4 kPortraitInsets{0.f, 0.11f, 0.f, 0.1f};
constexpr glm::vec4 kLandscapeInsets{0.27f, 0.f, 0.27f, 0.02f};

// What the two taps and the drag do, as the touch area works them.
constexpr const char* kTutorial =
    "Tap to get ready, tap again to fire along the line.\n"
    "Hold and drag to run.";

}  // namespace

void ArenaLayout::Start() {
    Update();
}

void ArenaLayout::Update() {
    const glm::ivec2 screen(Screen::width(), Screen::height());
    if (applied_ && screen == screen_) return;
    screen_ = screen;
    Apply(screen.x > screen.y);
}

void ArenaLayout::Apply(bool wide) {
    landscape_ = wide;
    applied_ = true;
    if (camera) {
        camera->frameInsets = wide ? kLandscapeInsets : kPortraitInsets;
        camera->transform()->SetEulerAngles({wide ? landscapePitch : portraitPitch, 0, 0});
    }
    const glm::vec2 units = canvas ? canvas->size() : glm::vec2(screen_);
    constexpr float kMargin = 12, kCoins = 132, kBanner = 220;
    if (coins) coins->Place(Anchor::TopRight, {kCoins, 48}, {-kMargin, -kMargin});
    if (frameRate) frameRate->Place(Anchor::TopLeft, {140, 18}, {8, -6});
    if (wide) {
        // The side bands: the banner over the tutorial, both left of the arena.
        const float band = std::min(kBanner, units.x * kLandscapeInsets.x - 2 * kMargin);
        if (banner) banner->Place(Anchor::Left, {band, 56}, {kMargin, 70});
        if (tutorial) tutorial->Place(Anchor::Left, {band, 150}, {kMargin, -50});
    } else {
        // The top band: centred when it clears the coins, else to the left under the frame rate.
        const bool centred = units.x >= kBanner + 2 * (kCoins + 2 * kMargin);
        if (banner)
            banner->Place(centred ? Anchor::Top : Anchor::TopLeft, {kBanner, 52},
                          centred ? glm::vec2(0, -kMargin) : glm::vec2(kMargin, -32));
        if (tutorial) tutorial->Place(Anchor::BottomStretch, {-2 * kMargin, 76}, {0, kMargin});
    }
}

ArenaHud BuildArenaHud(Camera* camera) {
    ArenaHud hud;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->SetLayer(5);
    // Halfway between width and height: the portrait HUD keeps its size in a landscape window.
    canvas->AddComponent<ui::Canvas>()->matchWidthOrHeight = 0.5f;
    GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();

    // First, so that it lies under the rest; invisible, it takes every touch they let through.
    ui::Image* touchArea =
        ui::CreatePanel(canvas, "TouchControl", ui::Inset(0), {.color = {0, 0, 0, 0}});
    hud.touch = touchArea->gameObject()->AddComponent<TouchController>();

    ui::Image* flash =
        ui::CreateImage(canvas, "ScreenFlash", ui::Inset(0), {.color = {0, 0, 0, 0}});
    hud.flash = flash->gameObject()->AddComponent<ScreenFlash>();

    GameObject* coins = ui::CreateRect(canvas, "Coins", {Anchor::TopRight, {132, 48}, {}});
    ui::CreateImage(coins, "Back", ui::Inset(0), theme::Pill(theme::kShade, 48));
    ui::CreateImage(coins, "Icon", {Anchor::Left, {34, 34}, {8, 0}},
                    theme::Icon("Coin", theme::kGold));
    hud.coinText = ui::CreateLabel(coins, "CoinText", ui::Inset({42, 0, 10, 0}), "",
                                   {.fontSize = 28,
                                    .alignment = TextAnchor::MiddleRight,
                                    .color = theme::kGold,
                                    .fontStyle = ui::FontStyle::Bold});
    hud.coinText->gameObject()->AddComponent<CoinCounter>();

    ui::Text* fps = ui::CreateLabel(
        canvas, "FrameRateCounter", {Anchor::TopLeft, {140, 18}, {}}, "",
        {.fontSize = 12, .alignment = TextAnchor::UpperLeft, .color = {0.75f, 1, 0.75f, 0.6f}});
    fps->gameObject()->AddComponent<FrameRateCounter>();

    GameObject* slot = ui::CreateRect(canvas, "BannerSlot", {Anchor::Top, {220, 52}, {}});
    ui::Image* back =
        ui::CreateImage(slot, "Banner", ui::Inset(0), theme::Pill(theme::kPrimary, 52));
    ui::Text* words = ui::CreateLabel(back->gameObject(), "Text", ui::Inset(0), "",
                                      {.fontSize = 26, .fontStyle = ui::FontStyle::Bold});
    hud.banner = slot->AddComponent<TurnBanner>();
    hud.banner->text.Reset(words);
    hud.banner->back.Reset(back);
    hud.banner->touch.Reset(hud.touch);

    ui::Image* tutorial = ui::CreateImage(canvas, "TutorialPanel", {Anchor::Bottom, {504, 76}, {}},
                                          theme::Panel({0.f, 0.f, 0.f, 0.5f}));
    ui::CreateLabel(tutorial->gameObject(), "Text", ui::Inset({12, 6, 12, 6}), kTutorial,
                    {.fontSize = 18});
    hud.tutorialPanel = tutorial->gameObject();

    auto* layout = canvas->AddComponent<ArenaLayout>();
    layout->camera.Reset(camera);
    layout->canvas.Reset(canvas->GetComponent<ui::Canvas>());
    layout->coins.Reset(coins->GetComponent<ui::UIRect>());
    layout->frameRate.Reset(fps->GetComponent<ui::UIRect>());
    layout->banner.Reset(slot->GetComponent<ui::UIRect>());
    layout->tutorial.Reset(tutorial->GetComponent<ui::UIRect>());
    return hud;
}
