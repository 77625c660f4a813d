/*
 * Builds the purchase sheet as a tree of UI objects and returns its root along with the buttons,
 * each paired with an outcome. No click handlers are attached here; the caller adds them and also
 * has to destroy the root. The layout is worked out by hand in canvas units: text heights are
 * estimated, summed into the sheet's height, and then used again to place each row from a running
 * `top`. The sum and the placement repeat the same heights and gaps, so a row added to one has to
 * be added to the other.
 */
#include "platform/services/purchase_sheet_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/image.h"
#include "platform/core/resources.h"
#include "platform/services/rounded_rect.h"
#include "platform/services/service_views.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_rect.h"

namespace services {
namespace {

using engine::GameObject;
namespace ui = engine::ui;

// The platform's own sheet: above the game's alerts, its full-screen ads and its fades, as the
// store's page covers the whole app; only toasts lie over it.
constexpr int kSheetOrder = ui::SortingOrder::kFader + 50;
constexpr const char* kBoldFont = "fonts/DejaVuSans-Bold";

// Lengths are in canvas units; only the rounded textures are converted to pixels, through `scale`.
constexpr float kMargin = 28, kGap = 10, kRadius = 26;
constexpr float kBuyHeight = 58, kButtonHeight = 48;
constexpr int kCaptionSize = 15, kTitleSize = 26, kTextSize = 18, kPriceSize = 30;
constexpr int kBuySize = 21, kButtonSize = 18;
constexpr float kLineHeight = 1.3f;

const ui::Color kBlocker{0.f, 0.f, 0.f, 0.5f};
const ui::Color kSheet{0.97f, 0.97f, 0.98f, 1.f};
const ui::Color kHandle{0.78f, 0.79f, 0.82f, 1.f};
const ui::Color kCaption{0.42f, 0.44f, 0.50f, 1.f};
const ui::Color kTitle{0.10f, 0.11f, 0.14f, 1.f};
const ui::Color kText{0.30f, 0.32f, 0.37f, 1.f};
const ui::Color kBuy{0.08f, 0.55f, 0.33f, 1.f};
const ui::Color kPending{0.95f, 0.70f, 0.18f, 1.f};
const ui::Color kFail{0.86f, 0.27f, 0.24f, 1.f};
const ui::Color kCancel{0.87f, 0.88f, 0.91f, 1.f};
const ui::Color kLight{1.f, 1.f, 1.f, 1.f};
const ui::Color kDark{0.16f, 0.17f, 0.21f, 1.f};

// A child placed by its top-left corner, `top` units below the parent's top edge.
GameObject* At(GameObject* parent, const std::string& name, float left, float top, glm::vec2 size) {
    GameObject* o = GameObject::Create(name, parent->transform());
    auto* r = o->AddComponent<ui::UIRect>();
    // With both anchors and the pivot on the top-left corner, the position is a plain offset from
    // the parent's corner and sizeDelta is the full size. The y axis points up, hence the minus: a
    // `top` of 22 becomes y = -22.
    r->anchorMin = r->anchorMax = r->pivot = {0.f, 1.f};
    r->anchoredPosition = {left, -top};
    r->sizeDelta = size;
    return o;
}

// Adds the text to an object that already has its rectangle, so the caller decides the placement
// first.
ui::Text* Label(GameObject* o, const std::string& text, int size, ui::Color color, bool bold,
                ui::TextAnchor alignment = ui::TextAnchor::MiddleLeft) {
    auto* t = o->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    // The font is named only if it loads; otherwise the text component keeps the font it started
    // with.
    if (bold && engine::Resources::LoadFont(kBoldFont)) t->font = kBoldFont;
    t->alignment = alignment;
    t->supportRichText = false;  // a product's text is shown as the store has it
    // The text must not catch the pointer, since on a button it covers the face that should
    // receive the click.
    t->raycastTarget = false;
    return t;
}

ui::Button* SheetButton(GameObject* sheet, const std::string& name, float left, float top,
                        glm::vec2 size, float scale, ui::Color face, ui::Color ink,
                        const std::string& text, int fontSize) {
    GameObject* o = At(sheet, name, left, top, size);
    auto* image = o->AddComponent<ui::RawImage>();
    // The radius is 6 units short of a full half circle: 23 for the 58-unit buy button, 18 for the
    // 48-unit ones. The white texture takes its colour from the tint set next.
    image->texture = RoundedRect(size, size.y / 2 - 6, scale);
    image->color = face;
    auto* button = o->AddComponent<ui::Button>();
    GameObject* label = GameObject::Create("Label", o->transform());
    label->AddComponent<ui::UIRect>()->StretchToParent();
    Label(label, text, fontSize, ink, true, ui::TextAnchor::MiddleCenter);
    return button;
}

}  // namespace

PurchaseSheetView BuildPurchaseSheet(const BillingProduct& product) {
    PurchaseSheetView view;
    view.root = GameObject::Create("PurchaseSheet");
    // The sheet survives a scene change, so it stays up until it is destroyed explicitly.
    engine::DontDestroyOnLoad(view.root);
    auto* canvas = view.root->AddComponent<ui::Canvas>();
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = kSheetOrder;
    const float scale = canvas->scaleFactor();
    const glm::vec2 screen = canvas->size();

    // Spans the whole canvas, with half-opaque black dimming what lies behind the sheet.
    GameObject* blocker = GameObject::Create("Blocker", view.root->transform());
    blocker->AddComponent<ui::UIRect>()->StretchToParent();
    blocker->AddComponent<ui::Image>()->color = kBlocker;

    // On a canvas narrower than 540 units the sheet takes the full width. At 540 the rows get 540
    // - 2 * 28 = 484 units.
    const float width = std::min(540.f, screen.x);
    const float inner = width - 2 * kMargin;
    // A product without a title is shown by its id, so the heading is not blank.
    const std::string title = product.title.empty() ? product.id : product.title;
    // The estimated line count times the line height: a title of two lines takes 2 * 26 * 1.3 =
    // 67.6 units.
    const float titleHeight =
        EstimateLines(title, inner, kTitleSize, 0.66f) * kTitleSize * kLineHeight;
    // Zero marks a missing description, and the row is skipped further down.
    const float textHeight =
        product.description.empty()
            ? 0.f
            : EstimateLines(product.description, inner, kTextSize, 0.58f) * kTextSize * kLineHeight;
    const float priceHeight = kPriceSize * kLineHeight;
    // The terms follow the rows from top to bottom. With one line each of title and description
    // they give 22 + 19.5 + 10 + 33.8 + 10 + 23.4 + 10 + 39 + 20 + 58 + 10 + 48 + 28 = 331.7. The
    // cap leaves at least 28 units of the screen showing above the sheet.
    const float height =
        std::min(screen.y - kMargin, 22 + kCaptionSize * kLineHeight + kGap + titleHeight + kGap +
                                         textHeight + kGap + priceHeight + 2 * kGap + kBuyHeight +
                                         kGap + kButtonHeight + kMargin);

    // Its lower corners hang below the screen's edge, so only the top ones show rounded.
    GameObject* sheet = GameObject::Create("Sheet", view.root->transform());
    auto* rect = sheet->AddComponent<ui::UIRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.f};
    rect->anchoredPosition = {0, -kRadius};
    // The added radius makes up for the 26 units pushed below the edge, so the visible part is
    // still `height` tall.
    rect->sizeDelta = {width, height + kRadius};
    auto* face = sheet->AddComponent<ui::RawImage>();
    face->texture = RoundedRect(rect->sizeDelta, kRadius, scale);
    face->color = kSheet;

    // Half the bar's 48 units are taken off the middle to centre it.
    At(sheet, "Handle", width / 2 - 24, 10, {48, 5})->AddComponent<ui::Image>()->color = kHandle;
    // Matches the leading 22 in the height sum.
    float top = 22;
    Label(At(sheet, "Caption", kMargin, top, {inner, kCaptionSize * kLineHeight}),
          "SANDBOX STORE  \xc2\xb7  test purchase, no money is taken", kCaptionSize, kCaption,
          false);
    top += kCaptionSize * kLineHeight + kGap;
    Label(At(sheet, "Title", kMargin, top, {inner, titleHeight}), title, kTitleSize, kTitle, true);
    top += titleHeight + kGap;
    if (textHeight > 0) {
        // Aligned to the top because the text may wrap over several lines and the box height is
        // only an estimate.
        Label(At(sheet, "Description", kMargin, top, {inner, textHeight}), product.description,
              kTextSize, kText, false, ui::TextAnchor::UpperLeft);
        top += textHeight + kGap;
    }
    const std::string price = product.localizedPrice + " " + product.priceCurrencyCode;
    Label(At(sheet, "Price", kMargin, top, {inner, priceHeight}), price, kPriceSize, kTitle, true);
    top += priceHeight + 2 * kGap;

    view.buttons.emplace_back(
        SheetButton(sheet, "Buy", kMargin, top, {inner, kBuyHeight}, scale, kBuy, kLight,
                    "Buy for " + product.localizedPrice, kBuySize),
        PurchaseOutcome::Approve);
    top += kBuyHeight + kGap;
    // Three buttons and two gaps fill the row: at an inner width of 484 each is (484 - 20) / 3,
    // about 154.7 units, with left edges near 28, 192.7 and 357.3.
    const float third = (inner - 2 * kGap) / 3;
    view.buttons.emplace_back(SheetButton(sheet, "Pending", kMargin, top, {third, kButtonHeight},
                                          scale, kPending, kDark, "Pending", kButtonSize),
                              PurchaseOutcome::Pending);
    view.buttons.emplace_back(
        SheetButton(sheet, "Fail", kMargin + third + kGap, top, {third, kButtonHeight}, scale,
                    kFail, kLight, "Fail", kButtonSize),
        PurchaseOutcome::Fail);
    view.buttons.emplace_back(
        SheetButton(sheet, "Cancel", kMargin + 2 * (third + kGap), top, {third, kButtonHeight},
                    scale, kCancel, kDark, "Cancel", kButtonSize),
        PurchaseOutcome::Cancel);
    return view;
}

}  // namespace services
