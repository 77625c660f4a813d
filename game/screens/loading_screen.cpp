/*
 * Builds the loading canvas in code and returns the Lumo_LoadingScreen that sits on it. Siblings
 * are created back to front, since a later one draws over an earlier one. The component is added
 * last and gets references to the bar, its fill and the icon; the icon's LoadingSpinner drives the
 * ring by itself and needs only the ring's reference.
 */
#include "game/screens/loading_screen.h"

#include "game/screens/loading_spinner.h"
#include "game/screens/screen_canvas.h"
#include "game/screens/ui_theme.h"
#include "platform/core/application.h"
#include "platform/ui/graphics.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_LoadingScreen;
using ui::Anchor;

namespace screens {

Lumo_LoadingScreen* BuildLoadingScreen() {
    GameObject* canvas = CreateScreenCanvas("LoadingScreen", ui::SortingOrder::kScreens);
    ui::CreatePanel(canvas, "Backdrop", ui::Inset(0), {.color = theme::kBackdrop});
    ui::CreateLabel(canvas, "Title", {Anchor::Center, {480, 64}, {0, 120}},
                    Application::productName(),
                    {.fontSize = 40, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    ui::CreateLabel(canvas, "Hint", {Anchor::Center, {480, 36}, {0, -90}}, "LOADING",
                    {.fontSize = 20, .color = theme::kMuted, .fontStyle = ui::FontStyle::Bold});

    // The bar: a rounded track with the fill growing from its left end.
    ui::Image* track = ui::CreateImage(canvas, "LoadingBar", {Anchor::Center, {400, 36}, {0, -40}},
                                       theme::Pill(theme::kPanel, 36));
    ui::Image* fill = ui::CreateImage(track->gameObject(), "Fill", ui::Inset({10, 10, 10, 10}),
                                      {.color = theme::kPrimary});
    // The fill keeps its full rectangle, 10 units inside the track; a Filled image shows only the
    // share its fill amount allows.
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;

    // The icon: a ring that fills round, on a faint full ring.
    GameObject* icon = ui::CreateRect(canvas, "LoadingIcon", {Anchor::Center, {72, 72}, {0, -40}});
    // Three stacked discs make the ring: the faint one, the gold one and a backdrop-coloured one
    // inset by 12, which leaves a band 12 units wide.
    ui::CreateImage(icon, "Track", ui::Inset(0), theme::Circle({1, 1, 1, 0.08f}));
    ui::Image* ring = ui::CreateImage(icon, "Ring", ui::Inset(0), theme::Circle(theme::kGold));
    ring->type = ui::Image::Type::Filled;
    ring->fillMethod = ui::Image::FillMethod::Radial360;
    // Origin 2 is the top, where LoadingSpinner's sweep begins.
    ring->fillOrigin = 2;
    ui::CreateImage(icon, "Hole", ui::Inset(12), theme::Circle(theme::kBackdrop));
    icon->AddComponent<LoadingSpinner>()->ring.Reset(ring);

    auto* loading = canvas->AddComponent<Lumo_LoadingScreen>();
    loading->LoadingBar.Reset(track->gameObject());
    loading->LoadingBarFill.Reset(fill);
    loading->LoadingIcon.Reset(icon);
    return loading;
}

}  // namespace screens
