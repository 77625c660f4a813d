/*
 * Builds the in-house ad layouts in code, one builder for each of seven formats in two
 * orientations, and registers them as templates under paths made from both. A request for a
 * template runs BuildHouseAd, which picks the builder; the builder makes a canvas, adds the
 * format's view component and stores the widgets in that view's references. Names, promo lines and
 * store pictures are left empty here, so the view has to supply them. In the video formats one
 * player on the root feeds each surface that shows the video, so it must exist before the view and
 * the surfaces.
 */
#include "game/screens/house_ad_templates.h"

#include <memory>

#include "game/screens/loading_spinner.h"
#include "game/screens/ui_theme.h"
#include "houseads/views/orvo_ads_views.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_rect.h"
#include "platform/video/video_player.h"

namespace screens {
namespace {

using engine::GameObject;
using Quillmark::OrvoAds::IconData;
using Quillmark::OrvoAds::OrvoAdData;
using Quillmark::Shared::AdTypes;
using Quillmark::Shared::Orientation;
namespace ui = engine::ui;
using ui::Anchor;

constexpr ui::Color kCard{0.98f, 0.98f, 0.99f, 1.f};
constexpr ui::Color kTitle{0.11f, 0.12f, 0.16f, 1.f};
constexpr ui::Color kBody{0.36f, 0.38f, 0.44f, 1.f};
constexpr ui::Color kStarTrack{0.84f, 0.85f, 0.88f, 1.f};
constexpr ui::Color kStars{1.f, 0.72f, 0.10f, 1.f};
constexpr ui::Color kInstall{0.10f, 0.62f, 0.33f, 1.f};
constexpr ui::Color kBadge{1.f, 0.80f, 0.25f, 1.f};
constexpr ui::Color kBadgeText{0.25f, 0.18f, 0.02f, 1.f};
constexpr ui::Color kControl{0.f, 0.f, 0.f, 0.55f};       // round controls over a picture
constexpr ui::Color kBackdrop{0.42f, 0.42f, 0.46f, 1.f};  // darkens the background picture
constexpr ui::Color kVideoGround{0.f, 0.f, 0.f, 1.f};

// Keeps a raw image's picture in proportion, whatever its shape: Cover crops it to fill the
// image's rectangle (store cards, videos), Contain shrinks the rectangle inside its parent's to
// show the whole picture (an interstitial's creative over its darkened background).
class PictureFit : public engine::Behaviour {
  public:
    enum class Mode { Cover, Contain };
    Mode mode = Mode::Cover;

    // Works from the current sizes every frame, so a picture that arrives late, a video that
    // changes its size or a rotated screen needs no call from outside.
    void LateUpdate() override {
        auto* raw = GetComponent<ui::RawImage>();
        if (!raw) return;
        // Starting from the whole picture clears an earlier crop, which would otherwise remain
        // when one of the checks below returns early.
        raw->uvRect = {0, 0, 1, 1};
        // A missing picture or one without a size counts as square, which keeps the division below
        // away from zero. Contain then shapes a square, and Cover leaves the full picture area
        // set.
        const bool empty = !raw->texture || raw->texture->width <= 0 || raw->texture->height <= 0;
        const float picture =
            empty ? 1.f : float(raw->texture->width) / float(raw->texture->height);
        if (mode == Mode::Contain) {
            auto* rect = GetComponent<ui::UIRect>();
            engine::Transform* parent = transform()->parent();
            const float scale = ui::ScaleFactorOf(gameObject());
            if (!rect || !parent || scale <= 0) return;
            // The screen rectangle is in pixels while sizeDelta is in canvas units, hence the
            // division: at a scale of 2, a box of 1000 by 1064 pixels is 500 by 532 units.
            const glm::vec2 box = ui::ScreenRectOf(parent->gameObject()).size() / scale;
            if (box.x <= 0 || box.y <= 0) return;
            // The tighter side of the box sets the size. In a box of 500 by 532, a 16:9 picture
            // becomes 500 by 281.25 and a 9:16 picture 299.25 by 532. Setting sizeDelta gives the
            // real size only while the anchors meet in one point, as WholePicture arranges.
            rect->sizeDelta = picture > box.x / box.y ? glm::vec2{box.x, box.x / picture}
                                                      : glm::vec2{box.y * picture, box.y};
            return;
        }
        const ui::Rect r = ui::ScreenRectOf(gameObject());
        if (empty || r.width <= 0 || r.height <= 0) return;
        const float frame = r.width / r.height;
        // A picture wider than its frame loses its sides: at 2:1 in a square frame, w is 0.5 and
        // the part from 0.25 to 0.75 is shown.
        if (picture > frame) {
            const float w = frame / picture;
            raw->uvRect = {(1 - w) / 2, 0, w, 1};
        } else {
            // A taller picture loses its top and bottom in the same way: at 1:2 in a square frame,
            // the middle half of the height remains.
            const float h = picture / frame;
            raw->uvRect = {0, (1 - h) / 2, 1, h};
        }
    }
};

// The picture crops to its rectangle unless the caller changes the mode. It ignores the pointer,
// so an icon lying on a button, as in IconAd, does not keep presses from that button.
ui::RawImage* Picture(GameObject* parent, const std::string& name, const ui::Layout& layout,
                      ui::Color color = {1, 1, 1, 1}) {
    GameObject* o = ui::CreateRect(parent, name, layout);
    auto* raw = o->AddComponent<ui::RawImage>();
    raw->color = color;
    raw->raycastTarget = false;
    o->AddComponent<PictureFit>();
    return raw;
}

// A picture shown whole, as large as `layout`'s box allows, centred in it.
ui::RawImage* WholePicture(GameObject* parent, const std::string& name, const ui::Layout& layout) {
    // PictureFit measures the parent and resizes its own object, so the fixed limit has to be a
    // separate box around the picture.
    GameObject* box = ui::CreateRect(parent, name + "Box", layout);
    ui::RawImage* raw = Picture(box, name, {Anchor::Center, layout.size});
    raw->gameObject()->GetComponent<PictureFit>()->mode = PictureFit::Mode::Contain;
    return raw;
}

// Made with empty text, which is filled in later through the reference the caller stores; AdBadge
// writes its own at once.
ui::Text* Label(GameObject* parent, const std::string& name, const ui::Layout& layout, int size,
                ui::Color color, ui::TextAnchor alignment = ui::TextAnchor::MiddleLeft,
                bool bold = false) {
    return ui::CreateLabel(parent, name, layout, "",
                           {.fontSize = size,
                            .alignment = alignment,
                            .color = color,
                            .fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal});
}

// The root of every template: a screen canvas on its own layer of the stack.
GameObject* AdCanvas(const std::string& name, Orientation orientation, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    root->SetLayer(5);
    auto* canvas = root->AddComponent<ui::Canvas>();
    // The reference size turns with the orientation, so the builders can place things in units of
    // a 540 by 960 or a 960 by 540 screen. The 0.5 below weighs width and height equally when the
    // real screen has another shape.
    canvas->referenceResolution =
        orientation == Orientation::Portrait ? glm::vec2{540, 960} : glm::vec2{960, 540};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = sortingOrder;
    return root;
}

// The "Ad" mark every ad carries.
void AdBadge(GameObject* parent, const ui::Layout& layout, int fontSize) {
    // The pill takes the badge's height as its size, so its ends stay round at each badge size
    // used here.
    ui::Image* pill =
        ui::CreateImage(parent, "AdBadge", layout, theme::Pill(kBadge, layout.size.y));
    Label(pill->gameObject(), "Text", ui::Inset(0), fontSize, kBadgeText,
          ui::TextAnchor::MiddleCenter, true)
        ->text = "Ad";
}

// The star bar at `layout` (its width five times its height) and the count label right of it.
void Rating(GameObject* parent, const ui::Layout& layout, int fontSize,
            engine::Ref<ui::Image>& fill, engine::Ref<ui::Text>& value, float labelWidth = 110) {
    // The same star sprite is laid twice, grey below and coloured above. Only the upper one is cut
    // by its fill amount, so a fill of 0.9 colours four and a half of five stars.
    ui::Image* track =
        ui::CreateImage(parent, "RateStars", layout, {.sprite = "UI/Stars", .color = kStarTrack});
    ui::Image* stars = ui::CreateImage(track->gameObject(), "RateStarsFill", ui::Inset(0),
                                       {.sprite = "UI/Stars", .color = kStars});
    stars->type = ui::Image::Type::Filled;
    stars->fillMethod = ui::Image::FillMethod::Horizontal;
    stars->fillOrigin = 0;
    fill.Reset(stars);
    ui::Layout label = layout;
    // This sum expects a layout anchored on the left, where the offset is the bar's left edge.
    // With x at 112 and a bar 85 wide, the label starts at 205.
    label.offset.x += layout.size.x + 8;
    label.size.x = labelWidth;
    value.Reset(Label(parent, "RateStarsValue", label, fontSize, kBody));
}

// Gives the button its look but no click handler; the button is returned so that the caller can
// store it in the view.
ui::Button* InstallButton(GameObject* parent, const ui::Layout& layout, int fontSize,
                          const std::string& text = "INSTALL") {
    return ui::CreateButton(
               parent, "DownloadBtn", layout, theme::Button(kInstall), text,
               {.fontSize = fontSize, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold})
        .button;
}

// A round control over a picture (dark disc, white icon) with a ring round its edge.
struct RoundControl {
    ui::Button* button;
    ui::Image* ring;
};
// Returns the button and its ring separately, because the ring is bound as the close progress in
// one format and is plain decoration in another.
RoundControl CloseControl(GameObject* parent, const ui::Layout& layout) {
    ui::ButtonWidget close =
        ui::CreateIconButton(parent, "CloseBtn", layout, theme::Circle(kControl),
                             theme::Icon("Close"), layout.size * 0.42f);
    // While it is disabled the control stays well visible at three quarters of its opacity, so the
    // user can see that closing will become possible.
    close.button->colors.disabledColor = {1, 1, 1, 0.75f};
    ui::Image* ring = ui::CreateImage(close.button->gameObject(), "CloseFill", ui::Inset(0),
                                      {.sprite = "UI/Ring", .color = theme::kInk});
    ring->type = ui::Image::Type::Filled;
    ring->fillMethod = ui::Image::FillMethod::Radial360;
    ring->fillOrigin = 2;
    return {close.button, ring};
}

// A dark cover with a spinner over a video that is being prepared.
GameObject* Loader(GameObject* parent, const ui::Layout& layout) {
    // The panel is opaque and returned to the caller, so the view can take the whole cover away in
    // one step. Give it the layout of the video it hides.
    GameObject* panel =
        ui::CreateImage(parent, "LoaderPanel", layout, {.color = {0.05f, 0.05f, 0.07f, 1.f}})
            ->gameObject();
    GameObject* icon = ui::CreateRect(panel, "Spinner", {Anchor::Center, {56, 56}, {0, 12}});
    // The faint full ring is made first and lies under the bright one, which the spinner component
    // animates.
    ui::CreateImage(icon, "Track", ui::Inset(0), {.sprite = "UI/Ring", .color = {1, 1, 1, 0.15f}});
    ui::Image* ring =
        ui::CreateImage(icon, "Ring", ui::Inset(0), {.sprite = "UI/Ring", .color = theme::kInk});
    ring->type = ui::Image::Type::Filled;
    ring->fillOrigin = 2;
    icon->AddComponent<LoadingSpinner>()->ring.Reset(ring);
    ui::CreateLabel(panel, "Text", {Anchor::Center, {200, 24}, {0, -36}}, "Loading video\u2026",
                    {.fontSize = 16, .color = {1, 1, 1, 0.8f}});
    return panel;
}

// The player of a video format, on the template's root before the view, which looks for it
// there when it is created. It renders into a picture that is black until the video starts.
void AddVideoPlayer(GameObject* root) {
    auto* player = root->AddComponent<engine::VideoPlayer>();
    auto black = std::make_shared<engine::Image>();
    // A single opaque pixel is enough: it has a valid size for PictureFit and stretches to an even
    // black.
    black->width = black->height = 1;
    black->rgba = {0, 0, 0, 255};
    player->targetTexture = black;
}

// A raw image showing the player's picture, on a black ground.
ui::RawImage* VideoSurface(GameObject* root, GameObject* parent, const std::string& name,
                           const ui::Layout& layout) {
    // The ground is made first with the same layout, so it lies behind the surface and shows
    // wherever the picture does not cover.
    ui::CreateImage(parent, name + "Ground", layout, {.color = kVideoGround});
    ui::RawImage* surface = Picture(parent, name, layout);
    // AddVideoPlayer must have run on `root` before this, since the surface takes its picture from
    // the player found there.
    surface->texture = root->GetComponent<engine::VideoPlayer>()->targetTexture;
    return surface;
}

// ---- icon -------------------------------------------------------------------------------

GameObject* IconAd(Orientation orientation) {
    GameObject* root = AdCanvas("IconAd", orientation, ui::SortingOrder::kBannerAds);
    auto* view = root->AddComponent<OrvoAdsIcon>();
    IconData& c = view->Components;
    // The whole tile is the download button. It floats at the left edge, clear of a screen's
    // title and its buttons.
    ui::ButtonWidget tile = ui::CreateButton(
        root, "DownloadBtn", {Anchor::Left, {92, 158}, {6, 40}}, theme::Panel(kCard), "");
    GameObject* t = tile.button->gameObject();
    c.DownloadBtn.Reset(tile.button);
    // The tile is filled from the top down: icon from 7 to 85, name from 88 to 118, stars from 121
    // to 133 and the value from 135 to 151, within a height of 158. Making one part taller means
    // moving those below it.
    c.Icon.Reset(Picture(t, "Icon", {Anchor::Top, {78, 78}, {0, -7}}));
    // Room for a name of two lines.
    c.Name.Reset(Label(t, "Name", {Anchor::Top, {88, 30}, {0, -88}}, 11, kTitle,
                       ui::TextAnchor::MiddleCenter, true));
    // Rating is not used here, because it puts the value to the right of the stars and this narrow
    // tile has room for it only underneath.
    ui::Image* track = ui::CreateImage(t, "RateStars", {Anchor::Top, {60, 12}, {0, -121}},
                                       {.sprite = "UI/Stars", .color = kStarTrack});
    ui::Image* stars = ui::CreateImage(track->gameObject(), "RateStarsFill", ui::Inset(0),
                                       {.sprite = "UI/Stars", .color = kStars});
    stars->type = ui::Image::Type::Filled;
    stars->fillMethod = ui::Image::FillMethod::Horizontal;
    c.RateStarsFill.Reset(stars);
    c.RateStarsValue.Reset(Label(t, "RateStarsValue", {Anchor::Top, {88, 16}, {0, -135}}, 11, kBody,
                                 ui::TextAnchor::MiddleCenter));
    // Made last, so that it is drawn over the icon's corner.
    AdBadge(t, {Anchor::TopLeft, {30, 18}, {4, -4}}, 11);
    return root;
}

// ---- banner -----------------------------------------------------------------------------

GameObject* BannerAd(Orientation orientation) {
    GameObject* root = AdCanvas("BannerAd", orientation, ui::SortingOrder::kBannerAds);
    auto* view = root->AddComponent<OrvoAdsBanner>();
    OrvoAdData& c = view->Components;
    const bool portrait = orientation == Orientation::Portrait;
    // The portrait strip spans the full reference width of 540; the landscape one is 728 of 960,
    // centred at the bottom edge.
    const glm::vec2 size = portrait ? glm::vec2{540, 112} : glm::vec2{728, 100};
    GameObject* strip =
        ui::CreatePanel(root, "Banner", {Anchor::Bottom, size, {0, 0}}, {.color = kCard})
            ->gameObject();
    ui::CreateImage(strip, "Rule", {Anchor::TopStretch, {0, 2}}, {.color = {0, 0, 0, 0.12f}});
    // The icon leaves 14 units above and below, which gives 84 in portrait and 72 in landscape.
    const float icon = size.y - 28;
    c.Icon.Reset(Picture(strip, "Icon", {Anchor::Left, {icon, icon}, {14, 0}}));
    const float x = 14 + icon + 14;
    const float buttonWidth = portrait ? 122 : 140;
    // What remains between icon and button, less 14 on either side of the button. Portrait gives
    // 540 - 112 - 122 - 28 = 278, landscape 728 - 100 - 140 - 28 = 460.
    const float textWidth = size.x - x - buttonWidth - 28;
    c.Name.Reset(Label(strip, "Name", {Anchor::TopLeft, {textWidth, 28}, {x, -12}}, 21, kTitle,
                       ui::TextAnchor::MiddleLeft, true));
    Rating(strip, {Anchor::TopLeft, {85, 17}, {x, -44}}, 14, c.RateStarsFill, c.RateStarsValue);
    c.PromoText.Reset(
        Label(strip, "PromoText", {Anchor::TopLeft, {textWidth, 30}, {x, -64}}, 14, kBody));
    c.DownloadBtn.Reset(InstallButton(strip, {Anchor::Right, {buttonWidth, 54}, {-14, 0}}, 19));
    AdBadge(strip, {Anchor::TopLeft, {30, 18}, {4, -6}}, 11);
    return root;
}

// ---- the pieces of the full-screen pages and the cards ----------------------------------

// Icon, name, rating and promo line of a card whose icon sits left of the name.
void InfoRow(GameObject* card, OrvoAdData& c, float width, float top, float icon, int nameSize,
             int promoSize, float promoHeight, float margin, float textRightInset = 0) {
    // `top` counts downwards from the card's top edge, while offsets grow upwards, so it is
    // negated in each layout below.
    c.Icon.Reset(Picture(card, "Icon", {Anchor::TopLeft, {icon, icon}, {margin, -top}}));
    const float x = margin + icon + 16;
    // `textRightInset` keeps the name clear of something to its right. The portrait native card
    // passes 136 for a button 124 wide: the text is 480 - 102 - 14 - 136 = 228 wide and ends at
    // 330, 12 units before the button.
    const float textWidth = width - x - margin - textRightInset;
    c.Name.Reset(Label(card, "Name", {Anchor::TopLeft, {textWidth, nameSize * 1.35f}, {x, -top}},
                       nameSize, kTitle, ui::TextAnchor::MiddleLeft, true));
    // Star and line sizes follow the name's size. At 30 the stars are 21 high and 105 wide and
    // start 45 below `top`, just under a name line of 40.5.
    const float starHeight = nameSize * 0.7f;
    Rating(card, {Anchor::TopLeft, {starHeight * 5, starHeight}, {x, -(top + nameSize * 1.5f)}},
           promoSize - 2, c.RateStarsFill, c.RateStarsValue);
    c.PromoText.Reset(
        Label(card, "PromoText",
              {Anchor::TopLeft, {width - 2 * margin, promoHeight}, {margin, -(top + icon + 10)}},
              promoSize, kBody));
}

// Icon on top, then name, rating and promo line, all centred: a column beside a picture.
void InfoColumn(GameObject* card, OrvoAdData& c, float width, float top, float icon, int nameSize,
                int promoSize, float promoHeight) {
    // Here `top` serves as a running position: each part is placed at it and then moves it on by
    // its own height and a gap, so a change to one part shifts the rest along.
    c.Icon.Reset(Picture(card, "Icon", {Anchor::Top, {icon, icon}, {0, -top}}));
    top += icon + 10;
    c.Name.Reset(Label(card, "Name", {Anchor::Top, {width - 24, nameSize * 1.35f}, {0, -top}},
                       nameSize, kTitle, ui::TextAnchor::MiddleCenter, true));
    top += nameSize * 1.35f + 6;
    const float starHeight = nameSize * 0.7f;
    const float labelWidth = 70;
    // Rating places its label by the bar's left edge, so the row is anchored on the left and
    // centred by hand. With a name size of 24 the row is 84 + 8 + 70 = 162 wide, which starts it
    // at 61 in a card of 284.
    const float rowWidth = starHeight * 5 + 8 + labelWidth;
    Rating(card, {Anchor::TopLeft, {starHeight * 5, starHeight}, {(width - rowWidth) / 2, -top}},
           promoSize - 2, c.RateStarsFill, c.RateStarsValue, labelWidth);
    top += starHeight + 10;
    c.PromoText.Reset(Label(card, "PromoText", {Anchor::Top, {width - 32, promoHeight}, {0, -top}},
                            promoSize, kBody, ui::TextAnchor::UpperCenter));
}

// ---- interstitial -----------------------------------------------------------------------

GameObject* InterstitialAd(Orientation orientation) {
    GameObject* root = AdCanvas("InterstitialAd", orientation, ui::SortingOrder::kFullScreenAds);
    auto* view = root->AddComponent<OrvoAdsInterstitial>();
    OrvoAdData& c = view->Components;
    // Nothing under the page takes a touch while it is up.
    GameObject* frame =
        ui::CreatePanel(root, "Page", ui::Inset(0), {.color = {0, 0, 0, 1}})->gameObject();
    // The background uses the same cropping picture as the icons, and the tint multiplies its
    // colours down so that the creative in front stands out.
    c.AdBG.Reset(Picture(frame, "AdBG", ui::Inset(0), kBackdrop));
    const bool portrait = orientation == Orientation::Portrait;
    if (portrait) {
        // On a 960 high screen the picture box ends at 616 and the card begins at 636, so neither
        // covers the other.
        c.AdImage.Reset(WholePicture(frame, "AdImage", {Anchor::Top, {500, 532}, {0, -84}}));
        GameObject* card = ui::CreatePanel(frame, "Card", {Anchor::Bottom, {500, 300}, {0, 24}},
                                           theme::Panel(kCard))
                               ->gameObject();
        // The promo line ends 198 below the card's top and the button begins at 202. A longer
        // promo text needs a taller card or a smaller icon.
        InfoRow(card, c, 500, 24, 112, 30, 19, 52, 24);
        c.DownloadBtn.Reset(InstallButton(card, {Anchor::Bottom, {452, 76}, {0, 22}}, 30));
    } else {
        // The picture box runs from 36 to 636 and the card starts at 640 of 960, so there are only
        // 4 units to spare if either is widened.
        c.AdImage.Reset(WholePicture(frame, "AdImage", {Anchor::Left, {600, 440}, {36, 0}}));
        GameObject* card = ui::CreatePanel(frame, "Card", {Anchor::Right, {284, 392}, {-36, 0}},
                                           theme::Panel(kCard))
                               ->gameObject();
        // The column ends at about 267 and the button starts at 306 in this card of 392.
        InfoColumn(card, c, 284, 24, 104, 24, 16, 64);
        c.DownloadBtn.Reset(InstallButton(card, {Anchor::Bottom, {236, 64}, {0, 22}}, 24));
    }
    // Badge and close button are made after the page's contents, so they stay on top of the
    // picture.
    AdBadge(frame, {Anchor::TopLeft, {52, 28}, {20, -24}}, 16);
    RoundControl close = CloseControl(frame, {Anchor::TopRight, {56, 56}, {-16, -16}});
    c.CloseBtn.Reset(close.button);
    c.CloseFill.Reset(close.ring);
    return root;
}

// ---- interstitial video -----------------------------------------------------------------

GameObject* InterstitialVideoAd(Orientation orientation) {
    GameObject* root =
        AdCanvas("InterstitialVideoAd", orientation, ui::SortingOrder::kFullScreenAds);
    AddVideoPlayer(root);
    auto* view = root->AddComponent<OrvoAdsInterstitialVideo>();
    OrvoAdData& c = view->Components;
    GameObject* frame =
        ui::CreatePanel(root, "Page", ui::Inset(0), {.color = {0, 0, 0, 1}})->gameObject();
    const bool portrait = orientation == Orientation::Portrait;
    // The main picture (the video, later the end card) is shown whole in its box; a wide video
    // fills the box's width, in the middle.
    const ui::Layout box = portrait ? ui::Layout{Anchor::Top, {540, 532}, {0, -84}}
                                    : ui::Layout{Anchor::Left, {620, 460}, {28, 0}};
    // The part of the box that a 16:9 video fills, used to place the loader exactly over it. In
    // portrait, 540 wide makes about 304 high, and starting at 198 puts its centre at 350, the
    // same as that of the box from 84 to 616.
    const ui::Layout video = portrait ? ui::Layout{Anchor::Top, {540, 304}, {0, -198}}
                                      : ui::Layout{Anchor::Left, {620, 349}, {28, 0}};
    // The background shows the same picture darkened.
    ui::RawImage* background = VideoSurface(root, frame, "AdBG", ui::Inset(0));
    // VideoSurface makes the picture in full colour, so it is darkened afterwards.
    background->color = {0.32f, 0.32f, 0.36f, 1.f};
    c.AdBG.Reset(background);
    ui::RawImage* surface = WholePicture(frame, "AdImage", box);
    // Both pictures share the player's image, so one decoded video serves the background and the
    // foreground.
    surface->texture = background->texture;
    c.AdImage.Reset(surface);
    view->LoaderPanel.Reset(Loader(frame, video));

    // The button is centred in the picture box. The anchor already centres it on one axis, so only
    // the other is shifted: in portrait down by (532 - 64) / 2 = 234, in landscape right by (620 -
    // 196) / 2 = 212.
    ui::Layout replay = box;
    replay.size = {196, 64};
    if (portrait) replay.offset.y -= (box.size.y - replay.size.y) / 2;
    if (!portrait) replay.offset.x += (box.size.x - replay.size.x) / 2;
    ui::ButtonWidget again =
        ui::CreateButton(frame, "ReplayButton", replay, theme::Pill(kControl, 64), "    Replay",
                         {.fontSize = 24, .fontStyle = ui::FontStyle::Bold});
    // The icon sits at the left, in the room made by the spaces at the start of the label.
    ui::CreateImage(again.button->gameObject(), "Icon", {Anchor::Left, {30, 30}, {26, 0}},
                    theme::Icon("Restart"));
    // The handler holds a Ref and tests it, so a press without a live view is ignored.
    again.button->onClick.AddListener([view = engine::Ref<OrvoAdsInterstitialVideo>(view)] {
        if (view) view->ReplayVideo();
    });
    view->ReplayButton.Reset(again.button->gameObject());
    // Nothing can be replayed at the start, so the button begins hidden; the view holds the
    // reference with which it can be shown.
    again.button->gameObject()->SetActive(false);

    GameObject* card;
    if (portrait) {
        card = ui::CreatePanel(frame, "Card", {Anchor::Bottom, {500, 300}, {0, 24}},
                               theme::Panel(kCard))
                   ->gameObject();
        InfoRow(card, c, 500, 24, 112, 30, 19, 52, 24);
        c.DownloadBtn.Reset(InstallButton(card, {Anchor::Bottom, {452, 76}, {0, 22}}, 30));
    } else {
        card = ui::CreatePanel(frame, "Card", {Anchor::Right, {264, 392}, {-32, 0}},
                               theme::Panel(kCard))
                   ->gameObject();
        // This card is narrower than the still interstitial's because the picture box is wider:
        // the box ends at 648 and the card starts at 664. InfoColumn centres the rating again for
        // a width of 264.
        InfoColumn(card, c, 264, 24, 104, 24, 16, 64);
        c.DownloadBtn.Reset(InstallButton(card, {Anchor::Bottom, {220, 64}, {0, 22}}, 24));
    }

    // Seconds left, in a disc with the playback's progress round it.
    ui::Image* disc = ui::CreateImage(frame, "VideoTimer", {Anchor::TopLeft, {56, 56}, {16, -16}},
                                      theme::Circle(kControl));
    auto* seconds = disc->gameObject()->AddComponent<ui::Text>();
    seconds->fontSize = 22;
    seconds->fontStyle = ui::FontStyle::Bold;
    seconds->alignment = ui::TextAnchor::MiddleCenter;
    seconds->raycastTarget = false;
    ui::Image* progress = ui::CreateImage(disc->gameObject(), "CloseFill", ui::Inset(0),
                                          {.sprite = "UI/Ring", .color = theme::kGold});
    progress->type = ui::Image::Type::Filled;
    progress->fillOrigin = 2;
    view->VideoTimer.Reset(seconds);
    // In this format the view's close progress is the ring round the timer at the top left, not
    // the one on the close button as in InterstitialAd.
    c.CloseFill.Reset(progress);

    // Moved right to 84, because the timer takes up the space from 16 to 72.
    AdBadge(frame, {Anchor::TopLeft, {52, 28}, {84, -30}}, 16);
    RoundControl close = CloseControl(frame, {Anchor::TopRight, {56, 56}, {-16, -16}});
    // No reference to this ring is kept, so it is filled once and serves as a plain border.
    close.ring->SetFillAmount(1);
    c.CloseBtn.Reset(close.button);
    // The close button starts hidden, not merely disabled, and it is up to the view to show it.
    close.button->gameObject()->SetActive(false);
    return root;
}

// ---- native -----------------------------------------------------------------------------

// The card of the two native formats: the picture (or video) on top, the game below. Landscape
// cards put the picture on the left.
struct NativeCard {
    GameObject* card;
    ui::Layout picture;
    ui::Layout badge;  // on the picture, so made after it
};
// Builds all that the still and the video card have in common and binds it to the view, except the
// picture. That differs between the two, so only its layout is returned, together with the
// badge's, and the caller makes the picture first and the badge after it.
NativeCard NativeFrame(GameObject* root, OrvoAdData& c, Orientation orientation) {
    if (orientation == Orientation::Portrait) {
        GameObject* card =
            ui::CreatePanel(root, "NativeAd", {Anchor::Center, {480, 436}}, theme::Panel(kCard))
                ->gameObject();
        // The picture takes the card's top from 12 to 268 with 12 units on each side, and the text
        // row starts at 282.
        const ui::Layout picture{Anchor::Top, {456, 256}, {0, -12}};
        InfoRow(card, c, 480, 282, 72, 22, 16, 44, 14, 136);
        // At 290 to 346 the button is level with the middle of the icon, which spans 282 to 354.
        c.DownloadBtn.Reset(InstallButton(card, {Anchor::TopRight, {124, 56}, {-14, -290}}, 19));
        return {card, picture, {Anchor::TopLeft, {42, 24}, {20, -20}}};
    }
    GameObject* card =
        ui::CreatePanel(root, "NativeAd", {Anchor::Center, {700, 280}}, theme::Panel(kCard))
            ->gameObject();
    const ui::Layout picture{Anchor::Left, {448, 252}, {14, 0}};
    // The picture ends at 462 and this column starts at 470 of the card's 700, so the column can
    // be laid out as a card of its own, 224 wide.
    GameObject* column = ui::CreateRect(card, "Info", {Anchor::RightStretch, {224, 0}, {-6, 0}});
    // The promo line ends at 193 and the button starts at 210 in a card of 280.
    InfoColumn(column, c, 224, 14, 72, 20, 14, 40);
    c.DownloadBtn.Reset(InstallButton(column, {Anchor::Bottom, {180, 56}, {0, 14}}, 19));
    return {card, picture, {Anchor::TopLeft, {42, 24}, {22, -22}}};
}

GameObject* NativeAd(Orientation orientation) {
    // Native ads lie on the banner layer and have no page panel, so nothing built here covers the
    // screen around the card.
    GameObject* root = AdCanvas("NativeAd", orientation, ui::SortingOrder::kBannerAds);
    auto* view = root->AddComponent<OrvoAdsNative>();
    NativeCard n = NativeFrame(root, view->Components, orientation);
    view->Components.AdImage.Reset(Picture(n.card, "AdImage", n.picture));
    AdBadge(n.card, n.badge, 14);
    return root;
}

GameObject* NativeVideoAd(Orientation orientation) {
    GameObject* root = AdCanvas("NativeVideoAd", orientation, ui::SortingOrder::kBannerAds);
    AddVideoPlayer(root);
    auto* view = root->AddComponent<OrvoAdsNativeVideo>();
    NativeCard n = NativeFrame(root, view->Components, orientation);
    view->Components.AdImage.Reset(VideoSurface(root, n.card, "AdImage", n.picture));
    // The loader repeats the picture's layout to cover it exactly. It comes after the surface and
    // before the badge, so the "Ad" mark stays visible while the video is being prepared.
    view->LoaderPanel.Reset(Loader(n.card, n.picture));
    AdBadge(n.card, n.badge, 14);
    return root;
}

// ---- video ------------------------------------------------------------------------------

GameObject* VideoAd(Orientation orientation) {
    GameObject* root = AdCanvas("VideoAd", orientation, ui::SortingOrder::kBannerAds);
    AddVideoPlayer(root);
    auto* view = root->AddComponent<OrvoAdsVideo>();
    const bool portrait = orientation == Orientation::Portrait;
    // Portrait places the card a little above the centre; landscape moves it to the right edge and
    // leaves the middle of the screen free.
    const ui::Layout box = portrait ? ui::Layout{Anchor::Center, {336, 256}, {0, 40}}
                                    : ui::Layout{Anchor::Right, {336, 256}, {-24, 0}};
    GameObject* frame = ui::CreatePanel(root, "VideoAd", box, theme::Panel(kCard))->gameObject();
    // The 16:9 video has 8 units around it and ends at 188 of 256. Name and button share the
    // remaining 68, side by side: the name ends at 204 and the button starts at 208.
    VideoSurface(root, frame, "Video", {Anchor::Top, {320, 180}, {0, -8}});
    view->AppName.Reset(Label(frame, "AppName", {Anchor::BottomLeft, {190, 52}, {14, 8}}, 19,
                              kTitle, ui::TextAnchor::MiddleLeft, true));
    InstallButton(frame, {Anchor::BottomRight, {120, 56}, {-8, 8}}, 18);
    AdBadge(frame, {Anchor::TopLeft, {42, 24}, {16, -16}}, 14);
    return root;
}

}  // namespace

// The path joins a fixed root, the orientation's name and the format's name. Registration uses
// this function, so a lookup that also uses it cannot differ in spelling.
std::string HouseAdTemplatePath(Orientation orientation, AdTypes format) {
    const char* name = nullptr;
    switch (format) {
        case AdTypes::ICON:
            name = "/IconAd";
            break;
        case AdTypes::BANNER:
            name = "/BannerAd";
            break;
        case AdTypes::INTERSTITIAL:
            name = "/InterstitialAd";
            break;
        case AdTypes::INTERSTITIALVIDEO:
            name = "/InterstitialVideoAd";
            break;
        case AdTypes::NATIVE:
            name = "/NativeAd";
            break;
        case AdTypes::NATIVEVIDEO:
            name = "/NativeVideoAd";
            break;
        case AdTypes::VIDEO:
            name = "/VideoAd";
            break;
        default:
            // A format without a template gives an empty path, just as BuildHouseAd gives null for
            // it. A new format has to be added to both switches and to the list in
            // RegisterHouseAdTemplates.
            return {};
    }
    return std::string("Quillmark/Adloom/OrvoAds/Templates/") +
           std::string(Quillmark::Shared::ToString(orientation)) + name;
}

// Each call builds a new object tree, and the caller receives its root.
GameObject* BuildHouseAd(AdTypes format, Orientation orientation) {
    switch (format) {
        case AdTypes::ICON:
            return IconAd(orientation);
        case AdTypes::BANNER:
            return BannerAd(orientation);
        case AdTypes::INTERSTITIAL:
            return InterstitialAd(orientation);
        case AdTypes::INTERSTITIALVIDEO:
            return InterstitialVideoAd(orientation);
        case AdTypes::NATIVE:
            return NativeAd(orientation);
        case AdTypes::NATIVEVIDEO:
            return NativeVideoAd(orientation);
        case AdTypes::VIDEO:
            return VideoAd(orientation);
        default:
            return nullptr;
    }
}

void RegisterHouseAdTemplates() {
    // Two orientations by seven formats make 14 entries. Nothing is built yet: each entry keeps
    // its own copies of format and orientation, because its function runs after the loop variables
    // are gone.
    for (Orientation orientation : {Orientation::Portrait, Orientation::Landscape})
        for (AdTypes format :
             {AdTypes::ICON, AdTypes::BANNER, AdTypes::INTERSTITIAL, AdTypes::INTERSTITIALVIDEO,
              AdTypes::NATIVE, AdTypes::NATIVEVIDEO, AdTypes::VIDEO})
            engine::Resources::RegisterTemplate(
                HouseAdTemplatePath(orientation, format),
                [format, orientation] { return BuildHouseAd(format, orientation); });
}

}  // namespace screens
