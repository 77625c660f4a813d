#pragma once
// Builders of the common widgets, so that a screen reads as its layout: each creates a child
// object of `parent`, placed by a Layout, with its graphics and behaviour wired up.
//
//   auto play = ui::CreateButton(menu, "Play", {ui::Anchor::Bottom, {320, 96}, {0, 160}},
//                                {.sprite = "UI/Button", .color = green, .border = ...}, "PLAY");
//   play.button->onClick.AddListener([this] { StartGame(); });
#include <glm/vec2.hpp>
#include <string>

#include "platform/ui/graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_types.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Button;
class Slider;
class Toggle;

struct TextStyle {
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color color{1.f};
    FontStyle fontStyle = FontStyle::Normal;
    std::string font{};  // empty: the default font
};

// How an image is drawn. A non-zero border makes it sliced (see Image::border).
struct ImageStyle {
    // Every member has an initialiser, so that designated initialisers may leave any out.
    std::string sprite{};  // empty: a plain rectangle of the colour
    Color color{1.f};
    Insets border{};
    float borderScale = 1.f;
};

// An object with only a placement: a group to lay other widgets out in.
GameObject* CreateRect(GameObject* parent, const std::string& name, const Layout& layout);

// Labels and images let the pointer through to what lies below them.
Text* CreateLabel(GameObject* parent, const std::string& name, const Layout& layout,
                  const std::string& text, const TextStyle& style = {});
Image* CreateImage(GameObject* parent, const std::string& name, const Layout& layout,
                   const ImageStyle& style = {});
// A panel is an image that catches the pointer, so nothing under a dialog is pressed through it.
Image* CreatePanel(GameObject* parent, const std::string& name, const Layout& layout,
                   const ImageStyle& style = {});

struct ButtonWidget {
    Button* button = nullptr;
    Image* background = nullptr;  // on the button's object; tinted by its state
    Text* label = nullptr;        // a text button's label, stretched over it
    Image* icon = nullptr;        // an icon button's icon, centred
};
ButtonWidget CreateButton(GameObject* parent, const std::string& name, const Layout& layout,
                          const ImageStyle& background, const std::string& text,
                          const TextStyle& textStyle = {});
ButtonWidget CreateIconButton(GameObject* parent, const std::string& name, const Layout& layout,
                              const ImageStyle& background, const ImageStyle& icon,
                              glm::vec2 iconSize);

struct SliderStyle {
    ImageStyle track{.color = {0.2f, 0.22f, 0.28f, 1.f}};
    ImageStyle fill{.color = {0.35f, 0.75f, 1.f, 1.f}};
    ImageStyle handle{};
    float trackHeight = 16;
    glm::vec2 handleSize{40.f, 40.f};
    float minValue = 0, maxValue = 1, value = 0;
    bool wholeNumbers = false;
};
// A horizontal slider. The whole rectangle takes presses; the track runs across its middle,
// the fill from the track's left end to the value, where the handle sits.
struct SliderWidget {
    Slider* slider = nullptr;
    Image* track = nullptr;
    Image* fill = nullptr;
    Image* handle = nullptr;
};
SliderWidget CreateSlider(GameObject* parent, const std::string& name, const Layout& layout,
                          const SliderStyle& style = {});

struct ToggleStyle {
    ImageStyle background{.color = {0.2f, 0.22f, 0.28f, 1.f}};
    ImageStyle check{.color = {0.35f, 0.75f, 1.f, 1.f}};
    float checkInset = 6;  // canvas units between the background's edge and the check
    bool isOn = true;
};
struct ToggleWidget {
    Toggle* toggle = nullptr;
    Image* background = nullptr;
    Image* check = nullptr;  // shown while on
};
ToggleWidget CreateToggle(GameObject* parent, const std::string& name, const Layout& layout,
                          const ToggleStyle& style = {});

// Applies a style to an existing image.
void ApplyStyle(Image& image, const ImageStyle& style);
void ApplyStyle(Text& text, const TextStyle& style);

}  // namespace engine::ui
