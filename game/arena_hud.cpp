#include "game/arena_hud.h"

#include <algorithm>
#include <string>

#include "game/screens/ui_theme.h"
#include "platform/render/frame_rate_counter.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

using namespace engine;
using ui::Anchor;
using ui::TextAnchor;

namespace {

namespace theme = screens::theme;

constexpr ui::Color kCard{0.f, 0.f, 0.f, 0.5f};

// Canvas units: the edge margin, the top bar's height, the level progress's width and the
// banner's size.
constexpr float kMargin = 14, kBar = 68, kProgress = 216, kBannerW = 220, kBannerH = 52;

// Share of the view kept clear of the arena for the HUD, at the least: left, bottom, right, top.
// The bands grow when the canvas's units need more of a small screen.
constexpr glm::vec4 kPortraitInsets{0.f, 0.11f, 0.f, 0.1f};
constexpr glm::vec4 kLandscapeInsets{0.27f, 0.f, 0.27f, 0.02f};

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
    const glm::vec2 units = canvas ? canvas->size() : glm::vec2(screen_);
    // Portrait: the top bar with the banner under it. Landscape: side bands wide enough for the
    // level progress.
    glm::vec4 insets = wide ? kLandscapeInsets : kPortraitInsets;
    if (wide) {
        const float side = std::max(insets.x, (kProgress + 2 * kMargin) / std::max(units.x, 1.f));
        insets.x = insets.z = side;
    } else {
        insets.w =
            std::max(insets.w, (kBar + kMargin + kBannerH + kMargin) / std::max(units.y, 1.f));
    }
    if (camera) {
        camera->frameInsets = insets;
        camera->transform()->SetEulerAngles({wide ? landscapePitch : portraitPitch, 0, 0});
    }
    if (pause) pause->Place(Anchor::TopLeft, {60, 60}, {kMargin, -12});
    if (coins) coins->Place(Anchor::TopRight, {116, 52}, {-kMargin, -16});
    if (wide) {
        // The left band: the pause button, the level progress under it, then the banner; the
        // frame rate under the coins on the right.
        if (progress) progress->Place(Anchor::TopLeft, {kProgress, 52}, {kMargin, -84});
        const float band = std::min(kBannerW, units.x * insets.x - 2 * kMargin);
        if (banner) banner->Place(Anchor::Left, {band, 56}, {kMargin, 70});
        if (frameRate) frameRate->Place(Anchor::TopRight, {140, 22}, {-kMargin, -80});
    } else {
        // The top band: the level progress between the pause button and the coins, the banner
        // under it; the frame rate under the finish, between the tutorial's cards.
        if (progress) progress->Place(Anchor::Top, {kProgress, 52}, {0, -16});
        if (banner) banner->Place(Anchor::Top, {kBannerW, kBannerH}, {0, -(kBar + kMargin)});
        if (frameRate) frameRate->Place(Anchor::Bottom, {140, 22}, {0, 4});
    }
}

ArenaHud BuildArenaHud(GameObject* parent, Camera* camera) {
    ArenaHud hud;
    GameObject* canvas = GameObject::Create("Canvas", parent ? parent->transform() : nullptr);
    canvas->SetLayer(5);
    // Halfway between width and height: the portrait HUD keeps its size in a landscape window.
    canvas->AddComponent<ui::Canvas>()->matchWidthOrHeight = 0.5f;

    // First, so that it lies under the rest; invisible, it takes every touch they let through.
    ui::Image* touchArea =
        ui::CreatePanel(canvas, "TouchControl", ui::Inset(0), {.color = {0, 0, 0, 0}});
    hud.touch = touchArea->gameObject()->AddComponent<TouchController>();

    ui::Image* flash =
        ui::CreateImage(canvas, "ScreenFlash", ui::Inset(0), {.color = {0, 0, 0, 0}});
    hud.flash = flash->gameObject()->AddComponent<ScreenFlash>();

    // The interface controller switches it off in production builds.
    ui::Text* fps = ui::CreateLabel(
        canvas, "FrameRateCounter", {Anchor::Bottom, {140, 22}, {0, 4}}, "",
        {.fontSize = 14, .alignment = TextAnchor::MiddleCenter, .color = {0.75f, 1, 0.75f, 0.7f}});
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

    // Images and labels only: the touches go on to the touch area.
    hud.tutorialPanel = ui::CreateRect(canvas, "TutorialPanel", ui::Inset(0));
    TutorialCard(hud.tutorialPanel, "TapCard", Anchor::BottomLeft, 12, "TAP TWICE",
                 "to shoot when the line lines up", false);
    TutorialCard(hud.tutorialPanel, "DragCard", Anchor::BottomRight, -12, "HOLD & DRAG",
                 "to run and steer", true);

    hud.top = screens::BuildGamePlayHud(parent);
    hud.coinText = hud.top.coins;

    auto* layout = canvas->AddComponent<ArenaLayout>();
    layout->camera.Reset(camera);
    layout->canvas.Reset(canvas->GetComponent<ui::Canvas>());
    layout->pause.Reset(hud.top.pauseButton->GetComponent<ui::UIRect>());
    layout->progress.Reset(hud.top.subLevelPanel->GetComponent<ui::UIRect>());
    layout->coins.Reset(
        hud.top.coins->transform()->parent()->gameObject()->GetComponent<ui::UIRect>());
    layout->frameRate.Reset(fps->GetComponent<ui::UIRect>());
    layout->banner.Reset(slot->GetComponent<ui::UIRect>());
    return hud;
}
