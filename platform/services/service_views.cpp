/*
 * Builds the alert dialog and the toast as trees of UI objects, each under a root canvas of its
 * own that outlives scene loads. Sizes are settled before any text is laid out: EstimateLines and
 * CodePoints turn the text into line counts and widths, and those give the size of the panel or
 * pill. Nothing here connects a button to its callback; BuildAlertView returns the buttons in the
 * alert's order so that the caller can. Lengths are in canvas units.
 */
#include "platform/services/service_views.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/image.h"
#include "platform/core/resources.h"
#include "platform/services/rounded_rect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_rect.h"

namespace services {
namespace {

using engine::GameObject;
namespace ui = engine::ui;

constexpr const char* kBoldFont = "fonts/DejaVuSans-Bold";

constexpr float kPanelWidth = 460, kMargin = 24, kGap = 12;
constexpr int kTitleSize = 24, kMessageSize = 19, kButtonSize = 19;
constexpr float kLineHeight = 1.3f;  // of the font size
constexpr float kButtonHeight = 52, kButtonGap = 12, kRadius = 18;

const ui::Color kBlocker{0.f, 0.f, 0.f, 0.55f};
const ui::Color kShadow{0.f, 0.f, 0.f, 0.25f};
const ui::Color kPanel{0.98f, 0.98f, 0.99f, 1.f};
const ui::Color kTitle{0.11f, 0.12f, 0.15f, 1.f};
const ui::Color kMessage{0.30f, 0.32f, 0.37f, 1.f};
const ui::Color kAction{0.16f, 0.45f, 0.92f, 1.f};
const ui::Color kActionText{1.f, 1.f, 1.f, 1.f};
const ui::Color kCancel{0.89f, 0.90f, 0.93f, 1.f};
const ui::Color kCancelText{0.20f, 0.22f, 0.27f, 1.f};
const ui::Color kToast{0.10f, 0.10f, 0.12f, 0.88f};

// A child placed by its top-centre point, `top` units below the parent's top edge.
GameObject* Below(GameObject* parent, const char* name, float top, glm::vec2 size) {
    GameObject* o = GameObject::Create(name, parent->transform());
    auto* r = o->AddComponent<ui::UIRect>();
    // Both anchors on one point make sizeDelta the size itself; y grows upwards, hence the minus
    // sign below.
    r->anchorMin = r->anchorMax = r->pivot = {0.5f, 1.f};
    r->anchoredPosition = {0, -top};
    r->sizeDelta = size;
    return o;
}

GameObject* Stretched(GameObject* parent, const char* name) {
    GameObject* o = GameObject::Create(name, parent->transform());
    o->AddComponent<ui::UIRect>()->StretchToParent();
    return o;
}

ui::RawImage* Rounded(GameObject* o, glm::vec2 size, float radius, float scale, ui::Color color) {
    auto* image = o->AddComponent<ui::RawImage>();
    image->texture = RoundedRect(size, radius, scale);
    image->color = color;
    return image;
}

ui::Text* Label(GameObject* o, const std::string& text, int size, ui::Color color,
                const std::string& font = {}) {
    auto* t = o->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->font = font;
    t->alignment = ui::TextAnchor::MiddleCenter;
    // Lets a press on a button's caption reach the button rather than stop at the text.
    t->raycastTarget = false;
    return t;
}

// A root canvas authored at the portrait reference size, that outlives scene loads.
GameObject* RootCanvas(const char* name, int sortingOrder, ui::Canvas** canvasOut) {
    GameObject* root = GameObject::Create(name);
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = sortingOrder;
    *canvasOut = canvas;
    return root;
}

// Gives an empty name, as Label's default does, when the bold font cannot be loaded.
std::string TitleFont() {
    return engine::Resources::LoadFont(kBoldFont) ? kBoldFont : std::string();
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9, of which only
// C3 counts, so it gives 1.
int CodePoints(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

int EstimateLines(const std::string& text, float width, int fontSize, float emWidth) {
    // The lower bounds of 1 keep the divisions below off zero, even for a width of zero or less.
    // An alert's title at full width gives 24 * 0.66 = 15.84 a glyph and 412 / 15.84 = 26
    // characters a line.
    const float glyph = std::max(1.f, fontSize * emWidth);
    const int perLine = std::max(1, static_cast<int>(width / glyph));
    int lines = 0;
    size_t start = 0;
    // The "or equal" lets the empty paragraph after a last line break count: "a\n" takes 2 lines,
    // and empty text takes 1.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Greedy word wrap of one paragraph, counting code points rather than bytes.
        int used = 0, paragraph = 1;
        size_t i = start;
        while (i < end) {
            while (i < end && text[i] == ' ') ++i;
            int word = 0;
            for (; i < end && text[i] != ' '; ++i)
                if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++word;
            if (word == 0) break;
            // The 1 is the space between words: with 10 to a line, "hello world" needs 5 + 1 + 5 =
            // 11 and wraps.
            if (used > 0 && used + 1 + word <= perLine) {
                used += 1 + word;
            } else {
                // A new line (unless this is the first word); a word longer than a line breaks.
                if (used > 0) ++paragraph;
                // With 10 to a line, a word of 25 adds 2 lines and leaves 5 used on the last.
                // Subtracting 1 first keeps a word of exactly 10 on one line, with all 10 used.
                paragraph += (word - 1) / perLine;
                used = (word - 1) % perLine + 1;
            }
        }
        lines += paragraph;
        start = end + 1;
    }
    return std::max(lines, 1);
}

AlertView BuildAlertView(const Alert& alert) {
    ui::Canvas* canvas = nullptr;
    AlertView view;
    view.root = RootCanvas("Alert", ui::SortingOrder::kAlerts, &canvas);
    const float scale = canvas->scaleFactor();
    const glm::vec2 screen = canvas->size();

    auto* blocker = Stretched(view.root, "Blocker")->AddComponent<ui::Image>();
    blocker->color = kBlocker;

    const float width = std::min(kPanelWidth, screen.x - 2 * kMargin);
    const float inner = width - 2 * kMargin;
    // A height of 0 marks the title or the message as absent; the gap between them and their
    // labels depend on it.
    const float titleHeight =
        alert.title.empty()
            ? 0.f
            : EstimateLines(alert.title, inner, kTitleSize, 0.66f) * kTitleSize * kLineHeight;
    const float messageHeight =
        alert.message.empty()
            ? 0.f
            : EstimateLines(alert.message, inner, kMessageSize, 0.58f) * kMessageSize * kLineHeight;
    // One line each of title and message gives 24 + 31.2 + 12 + 24.7 + 24 + 52 + 24 = 191.9.
    float height = kMargin + titleHeight + (titleHeight > 0 && messageHeight > 0 ? kGap : 0) +
                   messageHeight + 2 * kGap + kButtonHeight + kMargin;
    height = std::min(height, screen.y - 2 * kMargin);

    GameObject* shadow = GameObject::Create("Shadow", view.root->transform());
    auto* shadowRect = shadow->AddComponent<ui::UIRect>();
    // Being 4 larger on each side and moved 4 down, the shadow shows 8 below the panel, 4 at the
    // sides and nothing above.
    shadowRect->sizeDelta = {width + 8, height + 8};
    shadowRect->anchoredPosition = {0, -4};
    Rounded(shadow, shadowRect->sizeDelta, kRadius + 4, scale, kShadow)->raycastTarget = false;

    GameObject* panel = GameObject::Create("Panel", view.root->transform());
    panel->AddComponent<ui::UIRect>()->sizeDelta = {width, height};
    Rounded(panel, {width, height}, kRadius, scale, kPanel);

    float top = kMargin;
    if (titleHeight > 0) {
        Label(Below(panel, "Title", top, {inner, titleHeight}), alert.title, kTitleSize, kTitle,
              TitleFont());
        top += titleHeight + kGap;
    }
    if (messageHeight > 0)
        Label(Below(panel, "Message", top, {inner, messageHeight}), alert.message, kMessageSize,
              kMessage);

    // The row sits on the panel's bottom margin, whatever the estimate above gave.
    const size_t count = alert.buttons.size();
    const float gap = count > 3 ? kButtonGap / 2 : kButtonGap;
    // Two buttons get (412 - 12) / 2 = 200 each, four get (412 - 18) / 4 = 98.5. An alert without
    // buttons must not divide by zero.
    const float buttonWidth =
        count ? (inner - gap * static_cast<float>(count - 1)) / static_cast<float>(count) : inner;
    for (size_t i = 0; i < count; ++i) {
        const AlertButton& spec = alert.buttons[i];
        const bool action = static_cast<bool>(spec.onPress);
        GameObject* o = GameObject::Create("Button " + std::to_string(i), panel->transform());
        auto* r = o->AddComponent<ui::UIRect>();
        r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
        r->anchoredPosition = {kMargin + static_cast<float>(i) * (buttonWidth + gap), kMargin};
        r->sizeDelta = {buttonWidth, kButtonHeight};
        Rounded(o, r->sizeDelta, kButtonHeight / 2 - 8, scale, action ? kAction : kCancel);
        view.buttons.push_back(o->AddComponent<ui::Button>());
        // A long label gets a smaller font rather than a second line.
        int labelSize = kButtonSize;
        // At 200 wide, 176 are left for the text: 15 characters need 182.4 at size 19 and 172.8 at
        // size 18, so 18 is taken. Size 13 is the floor, whatever the length.
        while (labelSize > 13 &&
               CodePoints(spec.label) * labelSize * 0.64f > buttonWidth - 2 * kGap)
            --labelSize;
        Label(Stretched(o, "Label"), spec.label, labelSize, action ? kActionText : kCancelText,
              TitleFont());
    }
    return view;
}

GameObject* BuildToastView(const std::string& text) {
    ui::Canvas* canvas = nullptr;
    GameObject* root = RootCanvas("Toast", ui::SortingOrder::kToasts, &canvas);
    constexpr int kSize = 19;
    const float maxInner = std::min(420.f, canvas->size().x - 2 * kMargin) - 2 * kMargin;
    // The extra 8 keeps a line that just fits from being counted as two through rounding: 20
    // characters give 20 * 11.02 + 8 = 228.4, room for 20.7 glyphs. Text wider than maxInner
    // wraps.
    const float textWidth =
        std::min(maxInner, static_cast<float>(CodePoints(text)) * kSize * 0.58f + 8.f);
    const int lines = EstimateLines(text, textWidth, kSize, 0.58f);
    const glm::vec2 size{textWidth + 2 * kMargin, lines * kSize * kLineHeight + 28.f};

    GameObject* pill = GameObject::Create("Pill", root->transform());
    auto* r = pill->AddComponent<ui::UIRect>();
    r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.f};
    r->anchoredPosition = {0, 120};
    r->sizeDelta = size;
    Rounded(pill, size, std::min(size.y / 2, 26.f), canvas->scaleFactor(), kToast)->raycastTarget =
        false;
    Label(Stretched(pill, "Text"), text, kSize, {1, 1, 1, 1});
    return root;
}

}  // namespace services
