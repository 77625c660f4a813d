/*
 * Assembles the splash screen in one pass and returns its Lumo_SplashScreen. Pieces are created
 * from back to front, so the halo disc comes before the logo that lies over it. The logo image
 * gets no texture here; it is handed to the component as BrandLogo.
 */
#include "game/screens/splash_screen.h"

#include "game/screens/screen_canvas.h"
#include "game/screens/ui_theme.h"
#include "kit/settings/lumo_settings.h"
#include "platform/core/application.h"
#include "platform/ui/graphics.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_SplashScreen;
using ui::Anchor;

namespace screens {

Lumo_SplashScreen* BuildSplashScreen() {
    GameObject* canvas = CreateScreenCanvas("SplashScreen", ui::SortingOrder::kScreens);
    ui::CreatePanel(canvas, "Backdrop", ui::Inset(0), {.color = theme::kBackdrop});

    // The logo sits on a soft disc a little above the middle.
    ui::CreateImage(canvas, "Halo", {Anchor::Center, {340, 340}, {0, 70}},
                    theme::Circle({0.16f, 0.18f, 0.25f, 0.55f}));
    // Logo and halo share the offset {0, 70}, so they stay concentric: a 340 disc round a 240 logo
    // leaves a rim of 50. Move both together.
    GameObject* logoObj =
        ui::CreateRect(canvas, "BrandLogo", {Anchor::Center, {240, 240}, {0, 70}});
    auto* logo = logoObj->AddComponent<ui::RawImage>();
    logo->raycastTarget = false;

    ui::CreateLabel(canvas, "Title", {Anchor::Center, {480, 64}, {0, -130}},
                    Application::productName(),
                    {.fontSize = 40, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    ui::CreateImage(canvas, "Rule", {Anchor::Center, {120, 6}, {0, -175}},
                    theme::Pill(theme::kGold, 6));
    const std::string brand =
        Quillmark::Shared::ToString(Quillmark::Lumora::Settings::LumoSettings::GetBrand());
    ui::CreateLabel(canvas, "Brand", {Anchor::Bottom, {480, 40}, {0, 56}}, "a " + brand + " game",
                    {.fontSize = 20, .color = theme::kMuted});

    // The component sits on the canvas object itself, so hiding that object hides the whole
    // picture.
    auto* splash = canvas->AddComponent<Lumo_SplashScreen>();
    splash->BrandLogo.Reset(logo);
    return splash;
}

}  // namespace screens
