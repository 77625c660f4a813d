/*
 * Builds the widget trees of the simulated ads and hands back raw pointers to the parts a caller
 * has to drive. Both builders start from RootCanvas, then hang panels, images and labels under
 * that root at fixed offsets in canvas units. They attach no behaviour: showing the banner,
 * answering the close button and moving the countdown and progress bar are up to the holder of the
 * returned view. No state is kept between calls, so each call makes a new root, which scene loads
 * will not remove.
 */
#include "platform/services/ad_views.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"

namespace services {
namespace {

using engine::GameObject;
namespace ui = engine::ui;

const ui::Color kEdge{0.76f, 0.78f, 0.83f, 1.f};
const ui::Color kFace{1.f, 1.f, 1.f, 1.f};
const ui::Color kBadge{1.f, 0.80f, 0.25f, 1.f};
const ui::Color kBadgeText{0.20f, 0.15f, 0.03f, 1.f};
const ui::Color kInk{0.11f, 0.12f, 0.15f, 1.f};
const ui::Color kMuted{0.38f, 0.40f, 0.46f, 1.f};
const ui::Color kBackdrop{0.06f, 0.07f, 0.10f, 1.f};
// Mostly transparent, so the close button is a faint disc on the dark backdrop while its icon, in
// kFace, stays fully opaque.
const ui::Color kCloseFace{1.f, 1.f, 1.f, 0.18f};
const ui::Color kCreative{0.28f, 0.56f, 0.95f, 1.f};
const ui::Color kTrack{0.89f, 0.90f, 0.93f, 1.f};

// The UI sprites are drawn at twice the size they take on the reference canvas.
constexpr float kSpriteScale = 0.5f;

// The 40-unit border is halved by kSpriteScale, which gives corners of 20 canvas units whatever
// the size of the image.
ui::ImageStyle Rounded(ui::Color color) {
    return {.sprite = "UI/Panel",
            .color = color,
            .border = ui::Insets::All(40),
            .borderScale = kSpriteScale};
}
ui::ImageStyle Pill(ui::Color color, float height) {
    return {.sprite = "UI/Pill",
            .color = color,
            .border = {32, 31, 32, 31},
            .borderScale = height / 64.f};
}
ui::TextStyle Bold(int size, ui::Color color) {
    return {.fontSize = size, .color = color, .fontStyle = ui::FontStyle::Bold};
}
ui::TextStyle Plain(int size, ui::Color color) {
    return {.fontSize = size, .color = color};
}

// Shared start of both ad kinds. The sorting order is what places an ad among the other canvases,
// so callers pass a ui::SortingOrder constant rather than rely on creation order.
GameObject* RootCanvas(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = sortingOrder;
    return root;
}

// The gold "Test Ad" label every test ad carries, so nobody takes it for a real one.
void Badge(GameObject* parent, const ui::Layout& layout) {
    // Pill shape and font size both come from layout.size.y, so the layout must give a real
    // height, not one stretched from its parent.
    GameObject* badge =
        ui::CreateImage(parent, "Badge", layout, Pill(kBadge, layout.size.y))->gameObject();
    // The cast cuts the fraction off: a badge 24 high gets font size 12, one 32 high gets 16.
    ui::CreateLabel(badge, "Label", ui::Inset(0), "Test Ad",
                    Bold(static_cast<int>(layout.size.y * 0.52f), kBadgeText));
}

std::string SizeText(AdBannerSize size) {
    switch (size) {
        case AdBannerSize::Banner:
            return "320 x 50";
        case AdBannerSize::Large:
            return "320 x 100";
        case AdBannerSize::Rectangle:
            return "300 x 250";
        case AdBannerSize::Smart:
            return "smart";
    }
    // Reached only by a value outside the enumerators, which then reads as a standard banner.
    // BannerSizeOf falls back to the same size, and the two must stay in step.
    return "320 x 50";
}

}  // namespace

glm::vec2 BannerSizeOf(AdBannerSize size) {
    switch (size) {
        case AdBannerSize::Banner:
            return {320, 50};
        case AdBannerSize::Large:
            return {320, 100};
        case AdBannerSize::Rectangle:
            return {300, 250};
        case AdBannerSize::Smart:
            // The zero width goes with the stretch anchors BuildBannerView picks for Smart, where
            // the width comes from the parent and x only adjusts it.
            return {0, 50};
    }
    return {320, 50};
}

// The size and position choose the anchor, then the height chooses between two inner layouts. The
// root is switched off before the strip is added, so the caller must activate it to show the
// banner.
BannerView BuildBannerView(AdBannerSize size, int32_t position) {
    BannerView view;
    view.root = RootCanvas("Test Ad Banner", ui::SortingOrder::kBannerAds);
    view.root->SetActive(false);

    const bool top = position == kAdBannerTop;
    const bool smart = size == AdBannerSize::Smart;
    const glm::vec2 extent = BannerSizeOf(size);
    const ui::Anchor anchor = smart ? (top ? ui::Anchor::TopStretch : ui::Anchor::BottomStretch)
                                    : (top ? ui::Anchor::Top : ui::Anchor::Bottom);
    // A thin edge around a white face, the way a test banner sits apart from the game.
    ui::Image* strip = ui::CreatePanel(view.root, "Strip", {anchor, extent}, {.color = kEdge});
    view.strip = strip->gameObject();
    ui::CreateImage(view.strip, "Face", ui::Inset(1), {.color = kFace});

    // Smart banners are one row high, so only sized ones take the longer line.
    const std::string what = smart ? "Smart test banner" : SizeText(size) + " test banner";
    // The limit of 80 parts the 50-high banners (standard and smart) from the 100 and 250 high
    // ones, which have room for a title.
    if (extent.y < 80) {
        // One row: the label on the left, the line beside it.
        Badge(view.strip, {ui::Anchor::Left, {74, 24}, {8, 0}});
        // The left inset of 90 clears the badge: 8 of margin, 74 of badge and 8 of gap.
        ui::CreateLabel(view.strip, "Text", ui::Inset({90, 0, 8, 0}), what, Plain(16, kInk));
    } else {
        Badge(view.strip, {ui::Anchor::TopLeft, {80, 26}, {8, -8}});
        const float h = extent.y;
        // The title takes 26% of the height up to a cap: a 100-high banner gets about 26, while a
        // 250-high one would get 65 and is held at 40.
        const int titleSize = static_cast<int>(std::min(40.f, h * 0.26f));
        ui::CreateLabel(view.strip, "Title", {ui::Anchor::MiddleStretch, {-24, h * 0.3f}, {0, 2}},
                        "Test Ad", Bold(titleSize, kInk));
        // The offset from the middle grows with the height to keep this line under the growing
        // title: 22 down at height 100, 46 down at 250.
        ui::CreateLabel(view.strip, "Text",
                        {ui::Anchor::MiddleStretch, {-24, 24}, {0, -h * 0.16f - 6}},
                        "This is a " + what + ".", Plain(15, kMuted));
    }
    return view;
}

// Any format other than RewardedVideo gets the interstitial page, with countdown and progress left
// null, so callers must test them before use. Unlike the banner's, this root is not switched off
// here.
FullScreenAdView BuildFullScreenAdView(AdFormat format) {
    const bool rewarded = format == AdFormat::RewardedVideo;
    FullScreenAdView view;
    view.root = RootCanvas(rewarded ? "Test Ad Rewarded Video" : "Test Ad Interstitial",
                           ui::SortingOrder::kFullScreenAds);
    // Opaque and catching: the game beneath can neither be seen nor touched.
    ui::CreatePanel(view.root, "Backdrop", ui::Inset(0), {.color = kBackdrop});
    Badge(view.root, {ui::Anchor::TopLeft, {96, 32}, {20, -28}});

    ui::ImageStyle closeFace{.sprite = "UI/Circle", .color = kCloseFace};
    ui::ImageStyle closeIcon{.sprite = "UI/Icons/Close", .color = kFace};
    view.close =
        ui::CreateIconButton(view.root, "Close", {ui::Anchor::TopRight, {56, 56}, {-16, -16}},
                             closeFace, closeIcon, {26, 26})
            .button;

    // The message ends 440 below the card's top. The rewarded card's extra 80 units leave 120
    // beneath it, enough for the bar and the countdown, whose top edge lies 88 above the card's
    // bottom.
    GameObject* card =
        ui::CreateImage(view.root, "Card",
                        {ui::Anchor::Center, {440, rewarded ? 560.f : 480.f}, {0, -10}},
                        Rounded(kFace))
            ->gameObject();
    ui::CreateLabel(card, "Title", {ui::Anchor::Top, {400, 60}, {0, -34}}, "Test Ad",
                    Bold(46, kInk));
    ui::CreateLabel(card, "Format", {ui::Anchor::Top, {400, 30}, {0, -96}},
                    rewarded ? "Rewarded video" : "Interstitial", Plain(22, kMuted));
    GameObject* creative =
        ui::CreateImage(card, "Creative", {ui::Anchor::Top, {380, 220}, {0, -144}},
                        Rounded(kCreative))
            ->gameObject();
    ui::CreateImage(creative, "Icon", {ui::Anchor::Center, {96, 96}},
                    {.sprite = rewarded ? "UI/Icons/Play" : "UI/Icons/Star", .color = kFace});
    ui::CreateLabel(card, "Message", {ui::Anchor::Top, {380, 56}, {0, -384}},
                    rewarded ? "Watch to the end to earn the reward."
                             : "A simulated ad. Close it with the button at the top right.",
                    Plain(18, kMuted));

    if (rewarded) {
        view.countdown = ui::CreateLabel(
            card, "Countdown", {ui::Anchor::Bottom, {380, 30}, {0, 58}}, "", Bold(20, kInk));
        // Track and Progress share one rectangle, so the track has to be created first to lie
        // beneath the fill.
        ui::CreateImage(card, "Track", {ui::Anchor::Bottom, {380, 10}, {0, 36}}, {.color = kTrack});
        view.progress = ui::CreateImage(card, "Progress", {ui::Anchor::Bottom, {380, 10}, {0, 36}},
                                        {.color = kBadge});
        // As a filled image the bar keeps its rectangle and shows only a share of it. It starts at
        // 0, with just the track visible, and the caller raises the amount as the video plays.
        view.progress->type = ui::Image::Type::Filled;
        view.progress->fillMethod = ui::Image::FillMethod::Horizontal;
        view.progress->fillOrigin = 0;
        view.progress->SetFillAmount(0);
    }
    return view;
}

}  // namespace services
