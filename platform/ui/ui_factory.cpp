/*
 * Builds widgets by stacking small steps: CreateRect makes a placed object, CreateImage and
 * CreateLabel add a graphic to one, and the button, slider and toggle builders add behaviour and
 * child graphics on top. Each widget builder returns raw pointers to the components it made, so
 * that a caller can attach listeners or restyle them. Parts are wired to their component before
 * its initial value is set, so the first update already reaches them.
 */
#include "platform/ui/ui_factory.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace engine::ui {

void ApplyStyle(Image& image, const ImageStyle& style) {
    image.sprite = style.sprite;
    image.color = style.color;
    image.border = style.border;
    image.borderScale = style.borderScale;
    // With a zero border the image's type is left as it was.
    if (style.border != Insets{}) image.type = Image::Type::Sliced;
}

void ApplyStyle(Text& text, const TextStyle& style) {
    text.fontSize = style.fontSize;
    text.alignment = style.alignment;
    text.color = style.color;
    text.fontStyle = style.fontStyle;
    text.font = style.font;
}

GameObject* CreateRect(GameObject* parent, const std::string& name, const Layout& layout) {
    // A null parent creates the object without a parent transform.
    GameObject* o = GameObject::Create(name, parent ? parent->transform() : nullptr);
    o->AddComponent<UIRect>()->Place(layout);
    return o;
}

Text* CreateLabel(GameObject* parent, const std::string& name, const Layout& layout,
                  const std::string& text, const TextStyle& style) {
    auto* label = CreateRect(parent, name, layout)->AddComponent<Text>();
    label->text = text;
    ApplyStyle(*label, style);
    label->raycastTarget = false;
    return label;
}

Image* CreateImage(GameObject* parent, const std::string& name, const Layout& layout,
                   const ImageStyle& style) {
    auto* image = CreateRect(parent, name, layout)->AddComponent<Image>();
    ApplyStyle(*image, style);
    image->raycastTarget = false;
    return image;
}

Image* CreatePanel(GameObject* parent, const std::string& name, const Layout& layout,
                   const ImageStyle& style) {
    Image* panel = CreateImage(parent, name, layout, style);
    // CreateImage has just switched this off; a panel differs from an image only here.
    panel->raycastTarget = true;
    return panel;
}

namespace {

ButtonWidget ButtonBase(GameObject* parent, const std::string& name, const Layout& layout,
                        const ImageStyle& background) {
    ButtonWidget w;
    w.background = CreatePanel(parent, name, layout, background);
    // Shares the object with the background image, so the pressable area and the picture have the
    // same rectangle. The label and icon stay null until the calling builder fills in its own.
    w.button = w.background->gameObject()->AddComponent<Button>();
    return w;
}

}  // namespace

ButtonWidget CreateButton(GameObject* parent, const std::string& name, const Layout& layout,
                          const ImageStyle& background, const std::string& text,
                          const TextStyle& textStyle) {
    ButtonWidget w = ButtonBase(parent, name, layout, background);
    w.label = CreateLabel(w.button->gameObject(), "Text", Inset(0), text, textStyle);
    return w;
}

ButtonWidget CreateIconButton(GameObject* parent, const std::string& name, const Layout& layout,
                              const ImageStyle& background, const ImageStyle& icon,
                              glm::vec2 iconSize) {
    ButtonWidget w = ButtonBase(parent, name, layout, background);
    w.icon = CreateImage(w.button->gameObject(), "Icon", {Anchor::Center, iconSize}, icon);
    return w;
}

SliderWidget CreateSlider(GameObject* parent, const std::string& name, const Layout& layout,
                          const SliderStyle& style) {
    SliderWidget w;
    GameObject* o = CreateRect(parent, name, layout);
    // No graphic on the slider's own object: the selectable itself takes presses over the
    // whole rectangle, which is easier to hit than the thin track.
    w.slider = o->AddComponent<Slider>();
    // Zero extra width on the stretched axis makes the track as wide as the slider's object, whose
    // rectangle is the one pointer positions are measured against.
    w.track = CreateImage(o, "Track", {Anchor::MiddleStretch, {0, style.trackHeight}}, style.track);
    // A child of the track, so that the anchors the slider sets are fractions of the track and the
    // fill takes its height.
    w.fill = CreateImage(w.track->gameObject(), "Fill", Inset(0), style.fill);
    // The slider moves a zero-wide strip to the value; the knob is centred on it.
    GameObject* handle = CreateRect(o, "Handle", Inset(0));
    w.handle = CreateImage(handle, "Knob", {Anchor::Center, style.handleSize}, style.handle);
    w.slider->fillRect.Reset(w.fill->gameObject()->GetComponent<UIRect>());
    w.slider->handleRect.Reset(handle->GetComponent<UIRect>());
    w.slider->targetGraphic.Reset(w.handle);
    // The range comes before the value, which would otherwise be clamped to the default 0..1: a
    // value of 5 meant for 0..10 would end as 1. A minimum above the default maximum is fine in
    // between: for 10..20 the first call clamps 0 into 1..10, giving 1, and the second raises it
    // to 10.
    w.slider->SetMinValue(style.minValue);
    w.slider->SetMaxValue(style.maxValue);
    w.slider->SetWholeNumbers(style.wholeNumbers);
    w.slider->SetValueWithoutNotify(style.value);
    return w;
}

ToggleWidget CreateToggle(GameObject* parent, const std::string& name, const Layout& layout,
                          const ToggleStyle& style) {
    ToggleWidget w;
    w.background = CreatePanel(parent, name, layout, style.background);
    w.toggle = w.background->gameObject()->AddComponent<Toggle>();
    w.check =
        CreateImage(w.background->gameObject(), "Checkmark", Inset(style.checkInset), style.check);
    w.toggle->graphic.Reset(w.check);
    // SetIsOn would return early for a style that is on, as a new toggle already is, without
    // touching the graphic. This call applies the state either way, and needs the graphic assigned
    // first.
    w.toggle->SetIsOnWithoutNotify(style.isOn);
    return w;
}

}  // namespace engine::ui
