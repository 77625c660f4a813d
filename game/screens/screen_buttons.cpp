/*
 * Makes the screens' styled buttons and attaches their click actions. The quiet text button is the
 * base: the sounding one is the same button with its action wrapped so that the click sound plays
 * first, and the round icon button uses that wrapper on an icon widget. Each function returns the
 * widget, so callers can still restyle the label or keep the button.
 */
#include "game/screens/screen_buttons.h"

#include <algorithm>
#include <utility>

#include "game/screens/ui_theme.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_SFXController;

namespace screens {
namespace {

// Plays the button sound (when the sound controller is up), then calls `onClick`.
std::function<void()> WithClickSound(std::function<void()> onClick) {
    return [onClick = std::move(onClick)] {
        // Looked up at each click rather than when the button is made, so a sound controller that
        // comes up later is still used. An empty onClick leaves a button that just sounds.
        if (Lumo_SFXController* sfx = Lumo_SFXController::Available())
            sfx->PlaySingleSFX(Quillmark::Shared::SoundType::ButtonPressed);
        if (onClick) onClick();
    };
}

}  // namespace

ui::ButtonWidget CreateQuietTextButton(GameObject* parent, const std::string& name,
                                       const ui::Layout& layout, ui::Color color,
                                       const std::string& text, int fontSize,
                                       std::function<void()> onClick) {
    ui::ButtonWidget w = ui::CreateButton(
        parent, name, layout, theme::Button(color), text,
        {.fontSize = fontSize, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    // The face sits above the button's lip: centre the label on the face.
    w.label->gameObject()->GetComponent<ui::UIRect>()->Place(ui::Inset({0, 6, 0, 0}));
    w.button->onClick.AddListener(std::move(onClick), w.button);
    return w;
}

ui::ButtonWidget CreateTextButton(GameObject* parent, const std::string& name,
                                  const ui::Layout& layout, ui::Color color,
                                  const std::string& text, int fontSize,
                                  std::function<void()> onClick) {
    return CreateQuietTextButton(parent, name, layout, color, text, fontSize,
                                 WithClickSound(std::move(onClick)));
}

ui::ButtonWidget CreateRoundIconButton(GameObject* parent, const std::string& name,
                                       const ui::Layout& layout, ui::Color color,
                                       const std::string& icon, std::function<void()> onClick) {
    // The smaller side rules, so the icon also fits a layout that is not square: 72 x 72 gives an
    // icon of 39.6.
    const float side = std::min(layout.size.x, layout.size.y);
    ui::ButtonWidget w = ui::CreateIconButton(parent, name, layout, theme::Circle(color),
                                              theme::Icon(icon), {side * 0.55f, side * 0.55f});
    w.button->onClick.AddListener(WithClickSound(std::move(onClick)), w.button);
    return w;
}

}  // namespace screens
