#include "game/screens/main_menu_screen.h"

#include <array>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <string>

#include "game/screens/screen_buttons.h"
#include "game/screens/screen_canvas.h"
#include "game/screens/ui_theme.h"
#include "kit/scenes/lumo_interface_controller.h"
#include "platform/core/application.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_InterfaceController;
using ui::Anchor;

namespace screens {
namespace {

// A shot from the bottom bouncing between two walls up to a target, drawn as evenly spaced dots,
// in canvas units from the middle of the art.
void DrawRicochet(GameObject* parent) {
    GameObject* art = ui::CreateRect(parent, "Ricochet", {Anchor::Center, {360, 270}, {0, 25}});
    const ui::Color wall{0.28f, 0.31f, 0.42f, 1.f};
    ui::CreateImage(art, "WallLeft", {Anchor::Left, {10, 270}, {0, 0}}, theme::Pill(wall, 10));
    ui::CreateImage(art, "WallRight", {Anchor::Right, {10, 270}, {0, 0}}, theme::Pill(wall, 10));
    // The path's corners: the muzzle, three bounces off the walls' faces, the target.
    const std::array<glm::vec2, 5> corners{
        {{-40, -104}, {168, -44}, {-168, 20}, {168, 82}, {44, 108}}};
    float length = 0;
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        length += glm::length(corners[i + 1] - corners[i]);
    constexpr float kSpacing = 24;
    // Walk the path at a fixed spacing, so the dots run on evenly round each bounce.
    int dot = 0;
    float along = kSpacing;  // the first dot clears the shooter
    float segmentStart = 0;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const glm::vec2 a = corners[i], b = corners[i + 1];
        const float segment = glm::length(b - a);
        for (; along < segmentStart + segment; along += kSpacing) {
            const glm::vec2 p = a + (b - a) * ((along - segmentStart) / segment);
            const float alpha = 0.2f + 0.55f * along / length;
            ui::CreateImage(art, "Dot" + std::to_string(dot++), {Anchor::Center, {9, 9}, p},
                            theme::Circle({1, 1, 1, alpha}));
        }
        segmentStart += segment;
    }
    ui::CreateImage(art, "Shooter", {Anchor::Center, {44, 44}, corners.front()},
                    theme::Circle(theme::kPrimary));
    ui::CreateImage(art, "TargetRing", {Anchor::Center, {52, 52}, corners.back()},
                    theme::Circle(theme::kDanger));
    ui::CreateImage(art, "TargetCore", {Anchor::Center, {22, 22}, corners.back()},
                    theme::Circle(theme::kInk));
}

void Go(void (Lumo_InterfaceController::*step)()) {
    if (Lumo_InterfaceController* ui = Lumo_InterfaceController::Instance.Get()) (ui->*step)();
}

}  // namespace

GameObject* BuildMainMenuScreen() {
    GameObject* screen = CreateScreenCanvas("MainMenu", ui::SortingOrder::kScreens);
    ui::CreatePanel(screen, "Backdrop", ui::Inset(0), {.color = theme::kBackdrop});

    ui::CreateLabel(screen, "Title", {Anchor::Top, {500, 84}, {0, -110}}, "RICOCHET",
                    {.fontSize = 68, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    ui::CreateLabel(screen, "Subtitle", {Anchor::Top, {500, 72}, {0, -186}}, "DUEL",
                    {.fontSize = 56, .color = theme::kGold, .fontStyle = ui::FontStyle::Bold});
    ui::CreateLabel(screen, "Tagline", {Anchor::Top, {500, 32}, {0, -262}},
                    "Bank your shot. Beat the leader.", {.fontSize = 20, .color = theme::kMuted});

    DrawRicochet(screen);

    CreateTextButton(screen, "PlayButton", {Anchor::Bottom, {340, 108}, {0, 230}}, theme::kPrimary,
                     "PLAY", 44, [] { Go(&Lumo_InterfaceController::StartGamePlay); });
    CreateTextButton(screen, "PlayersButton", {Anchor::Bottom, {340, 84}, {0, 128}},
                     theme::kSecondary, "PLAYERS", 30,
                     [] { Go(&Lumo_InterfaceController::StartPlayerSelection); });
    ui::CreateLabel(
        screen, "Version", {Anchor::BottomRight, {160, 28}, {-16, 16}},
        "v" + Application::version(),
        {.fontSize = 16, .alignment = ui::TextAnchor::MiddleRight, .color = theme::kMuted});
    return screen;
}

}  // namespace screens
