/*
 * Builds the settings dialog inside a modal card: two volume sliders, discard and save buttons and
 * a version line. The sliders are stored in one Lumo_GameSettings and each move calls back into
 * it, while the buttons call its discard and save methods; no volume is read or saved here. The
 * component is returned instead of the screen object, so the caller can work with it directly.
 */
#include "game/screens/settings_screen.h"

#include "game/screens/menu_widgets.h"
#include "game/screens/screen_buttons.h"
#include "game/screens/ui_theme.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_factory.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_GameSettings;
using ui::Anchor;

namespace screens {
namespace {

constexpr glm::vec2 kCard{460, 500};
// Leaves a margin of 40 on each side of the 460 wide card.
constexpr float kInner = 380;

// A volume row: its icon and name over a 0..1 slider that reports each move to `onChange`.
ui::Slider* VolumeRow(GameObject* card, const std::string& name, float top, const std::string& icon,
                      const std::string& label, std::function<void()> onChange) {
    // `top` is a negative offset from the card's top edge. Rows are 104 high, so -122 and -246
    // leave 20 between them.
    GameObject* row = ui::CreateRect(card, name + "Row", {Anchor::Top, {kInner, 104}, {0, top}});
    ui::CreateImage(row, "Icon", {Anchor::TopLeft, {36, 36}, {0, 0}},
                    theme::Icon(icon, theme::kGold));
    ui::CreateLabel(row, "Label", {Anchor::TopLeft, {300, 36}, {50, 0}}, label,
                    {.fontSize = 22,
                     .alignment = ui::TextAnchor::MiddleLeft,
                     .color = theme::kInk,
                     .fontStyle = ui::FontStyle::Bold});
    ui::SliderWidget w = ui::CreateSlider(row, name, {Anchor::Bottom, {kInner, 52}, {0, 0}},
                                          {.track = theme::Pill({0.08f, 0.09f, 0.13f, 1.f}, 18),
                                           .fill = theme::Pill(theme::kSecondary, 18),
                                           .handle = theme::Knob(theme::kInk),
                                           .trackHeight = 18,
                                           .handleSize = {46, 46},
                                           .minValue = 0,
                                           .maxValue = 1,
                                           .value = 1});
    // Attached after the slider has its starting value, so the setup does not reach onChange. The
    // new value is dropped: the settings component holds the slider and gets no number from here.
    w.slider->onValueChanged.AddListener([onChange = std::move(onChange)](float) { onChange(); },
                                         w.slider);
    return w.slider;
}

}  // namespace

Lumo_GameSettings* BuildSettingsScreen(GameObject* parent) {
    Engine::BuildScope scope;
    GameObject* screen = CreateModalCard(parent, "SettingsScreen", kCard);
    // CreateModalCard has to supply a child named "Card", since the content below is placed on it.
    GameObject* card = screen->transform()->Find("Card")->gameObject();
    auto* settings = screen->AddComponent<Lumo_GameSettings>();
    // Each callback below copies this Ref and tests it, so a click or slider move does nothing
    // once the Ref is empty.
    const Ref<Lumo_GameSettings> self(settings);

    ui::CreateLabel(card, "Title", {Anchor::Top, {kInner, 52}, {0, -30}}, "SETTINGS",
                    {.fontSize = 38, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    ui::CreateImage(card, "Rule", {Anchor::Top, {kInner, 2}, {0, -96}},
                    {.color = {1.f, 1.f, 1.f, 0.08f}});
    settings->MusicSlider.Reset(VolumeRow(card, "MusicSlider", -122, "SoundOn", "MUSIC", [self] {
        if (self) self->SetMusicVolume();
    }));
    settings->SFXSlider.Reset(VolumeRow(card, "SFXSlider", -246, "Star", "EFFECTS", [self] {
        if (self) self->SetSFXVolume();
    }));

    // The two buttons span -190 to -10 and 10 to 190, which is exactly the inner width with a gap
    // of 20.
    CreateTextButton(card, "DiscardButton", {Anchor::Bottom, {180, 76}, {-100, 52}}, theme::kMuted,
                     "DISCARD", 26, [self] {
                         if (self) self->DiscardSettings();
                     });
    CreateTextButton(card, "SaveButton", {Anchor::Bottom, {180, 76}, {100, 52}}, theme::kPrimary,
                     "SAVE", 28, [self] {
                         if (self) self->SaveSettings();
                     });
    ui::CreateLabel(card, "Version", {Anchor::Bottom, {kInner, 22}, {0, 16}},
                    "Version " + Application::version(), {.fontSize = 14, .color = theme::kMuted});
    return settings;
}

}  // namespace screens
