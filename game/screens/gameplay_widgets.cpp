/*
 * Supplies the common parts of the gameplay dialogs: the dimmed frame with its card and badge, the
 * two kinds of button, the title line and the progress bar helper. Both button builders pass
 * through Wire, which gives them the same disabled look and the same order of sound and action.
 * Layout relies on children being drawn in the order they are made, later ones on top.
 */
#include "game/screens/gameplay_widgets.h"

#include <algorithm>
#include <utility>

#include "game/screens/ui_theme.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_rect.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_SFXController;
using ui::Anchor;

namespace screens {
namespace {

constexpr ui::Color kDim{0.02f, 0.03f, 0.06f, 0.62f};
constexpr float kBadge = 104;

// The sound controller is looked up at the press, not when the button is built, so a button may be
// made before the controller exists, and without one the action still runs. An empty `onClick` is
// allowed too, for callers that bind the button themselves.
void Wire(ui::Button* button, bool sound, std::function<void()> onClick) {
    button->colors.disabledColor = {1, 1, 1, 0.45f};
    button->onClick.AddListener(
        [sound, onClick = std::move(onClick)] {
            Lumo_SFXController* sfx = sound ? Lumo_SFXController::Available() : nullptr;
            if (sfx) sfx->PlaySingleSFX(Quillmark::Shared::SoundType::ButtonPressed);
            if (onClick) onClick();
        },
        button);
}

}  // namespace

DialogFrame BuildDialogFrame(GameObject* parent, const std::string& name, glm::vec2 cardSize,
                             float lift, ui::Color accent, const std::string& icon) {
    DialogFrame f;
    f.root = ui::CreateRect(parent, name, ui::Inset(0));
    ui::CreatePanel(f.root, "Blocker", ui::Inset(0), {.color = kDim});
    // The shadow is 20 units larger than the card on each side and sits 8 lower, so more of it
    // shows below. It is made before the card to lie behind it.
    ui::CreateImage(f.root, "Shadow", {Anchor::Center, cardSize + glm::vec2(40, 40), {0, lift - 8}},
                    theme::Shadow());
    f.card = ui::CreatePanel(f.root, "Card", {Anchor::Center, cardSize, {0, lift}},
                             theme::Panel(theme::kPanel))
                 ->gameObject();
    // The badge sits half over the card's top edge, in a ring of the card's colour.
    ui::Image* ring = ui::CreateImage(
        f.card, "BadgeRing", {Anchor::Top, {kBadge + 16, kBadge + 16}, {0, kBadge / 2 + 8}},
        theme::Circle(theme::kPanel));
    // A badge of 104 centred in a ring of 120 leaves a rim of 8 in the card's colour.
    ui::Image* badge = ui::CreateImage(ring->gameObject(), "Badge",
                                       {Anchor::Center, {kBadge, kBadge}}, theme::Circle(accent));
    ui::CreateImage(badge->gameObject(), "Icon", {Anchor::Center, {kBadge * 0.5f, kBadge * 0.5f}},
                    theme::Icon(icon));
    return f;
}

ui::ButtonWidget CreateDialogButton(GameObject* parent, const std::string& name,
                                    const ui::Layout& layout, ui::Color color,
                                    const std::string& text, int fontSize, bool sound,
                                    std::function<void()> onClick) {
    ui::ButtonWidget w = ui::CreateButton(
        parent, name, layout, theme::Button(color), text,
        {.fontSize = fontSize, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    // The face sits above the button's lip: centre the label on the face.
    w.label->gameObject()->GetComponent<ui::UIRect>()->Place(ui::Inset({0, 6, 0, 0}));
    Wire(w.button, sound, std::move(onClick));
    return w;
}

ui::ButtonWidget CreateDialogIconButton(GameObject* parent, const std::string& name,
                                        const ui::Layout& layout, ui::Color color,
                                        const std::string& icon, bool sound,
                                        std::function<void()> onClick) {
    // The shorter side decides, so the icon stays square: a button of 60 by 60 gets an icon of 30
    // by 30.
    const float side = std::min(layout.size.x, layout.size.y);
    ui::ButtonWidget w = ui::CreateIconButton(parent, name, layout, theme::Circle(color),
                                              theme::Icon(icon), {side * 0.5f, side * 0.5f});
    Wire(w.button, sound, std::move(onClick));
    return w;
}

// Runs late in the frame, so a fill amount set during the frame's updates shows at once. The right
// anchor is moved instead of the picture being cut: in a track 110 wide, a fill of 0.5 gives a
// pill 55 wide.
void FillByWidth::LateUpdate() {
    auto* image = GetComponent<ui::Image>();
    auto* rect = GetComponent<ui::UIRect>();
    if (!image || !rect) return;
    const float fill = image->fillAmount();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {fill, 1};
    rect->pivot = {0, 0.5f};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
    // Just the image is switched off; this component keeps running and can switch it on again when
    // the fill rises.
    image->SetEnabled(fill > 0);
}

ui::Text* CreateCardTitle(GameObject* card, const std::string& name, float top,
                          const std::string& text, ui::Color color) {
    return ui::CreateLabel(card, name, {Anchor::Top, {400, 52}, {0, -top}}, text,
                           {.fontSize = 38, .color = color, .fontStyle = ui::FontStyle::Bold});
}

}  // namespace screens
