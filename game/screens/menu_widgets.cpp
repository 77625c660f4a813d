#include "game/screens/menu_widgets.h"

#include <utility>

#include "game/screens/ui_theme.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"

using namespace engine;
using ui::Anchor;

namespace screens {
namespace {

// Lighter than the theme's muted grey: captions are small and sit on the dark backdrop.
constexpr ui::Color kCaption{0.74f, 0.77f, 0.85f, 1.f};

}  // namespace

ui::ButtonWidget CreateCaptionedIcon(GameObject* parent, const std::string& name, float diameter,
                                     ui::Color color, const std::string& caption,
                                     std::function<void()> onClick) {
    ui::ButtonWidget w;
    w.background =
        ui::CreatePanel(parent, name, {Anchor::Center, {diameter, diameter}}, theme::Circle(color));
    w.button = w.background->gameObject()->AddComponent<ui::Button>();
    // The caption hangs below the face, outside the button's own rectangle, so only the face
    // takes presses.
    ui::CreateLabel(w.button->gameObject(), "Caption",
                    {Anchor::Bottom, {diameter + 40, 20}, {0, -24}}, caption,
                    {.fontSize = 12, .color = kCaption, .fontStyle = ui::FontStyle::Bold});
    w.button->onClick.AddListener(std::move(onClick), w.button);
    return w;
}

GameObject* CreateModalCard(GameObject* parent, const std::string& name, glm::vec2 size) {
    ui::Image* shade =
        ui::CreatePanel(parent, name, ui::Inset(0), {.color = {0.f, 0.f, 0.f, 0.62f}});
    GameObject* root = shade->gameObject();
    root->SetActive(false);
    ui::CreateImage(root, "CardShadow", {Anchor::Center, size + glm::vec2{28, 28}, {0, -6}},
                    theme::Shadow());
    ui::CreatePanel(root, "Card", {Anchor::Center, size}, theme::Panel(theme::kPanel));
    return root;
}

}  // namespace screens
