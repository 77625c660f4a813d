/*
 * Builds the main menu's object tree in code and wires it to one Lumo_MainMenu component. The menu
 * is added to the canvas early, because Call makes each button's handler from its pointer; the
 * art, buttons and strips follow, then the settings and exit screens, so that these draw on top.
 * At the end the menu is given references to the two screens and to the buttons it has fields for.
 * Buttons in a strip get their positions from IconStrip, the others from their own layouts.
 */
#include "game/screens/main_menu_screen.h"

#include <array>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <string>

#include "game/screens/exit_screen.h"
#include "game/screens/icon_strip.h"
#include "game/screens/menu_widgets.h"
#include "game/screens/screen_buttons.h"
#include "game/screens/screen_canvas.h"
#include "game/screens/settings_screen.h"
#include "game/screens/ui_theme.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_rect.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_GameSettings;
using Quillmark::Lumora::Generic::Lumo_MainMenu;
using ui::Anchor;

namespace screens {
namespace {

constexpr ui::Color kFacebook{0.09f, 0.47f, 0.95f, 1.f};
constexpr ui::Color kYoutube{0.90f, 0.16f, 0.16f, 1.f};
constexpr ui::Color kInstagram{0.83f, 0.24f, 0.55f, 1.f};
constexpr ui::Color kMoreGames{0.55f, 0.40f, 0.90f, 1.f};

// A shot from the bottom bouncing between two walls up to a target, drawn as evenly spaced dots,
// in canvas units from the middle of the art.
void DrawRicochet(GameObject* parent, glm::vec2 at) {
    // The art is 360 wide, so its edges are at x = -180 and 180. The 10-unit walls take that down
    // to 170 on each side, and the bounce corners at 168 stay just inside.
    GameObject* art = ui::CreateRect(parent, "Ricochet", {Anchor::Center, {360, 270}, at});
    const ui::Color wall{0.28f, 0.31f, 0.42f, 1.f};
    ui::CreateImage(art, "WallLeft", {Anchor::Left, {10, 270}, {0, 0}}, theme::Pill(wall, 10));
    ui::CreateImage(art, "WallRight", {Anchor::Right, {10, 270}, {0, 0}}, theme::Pill(wall, 10));
    // The path's corners: the muzzle, three bounces off the walls' faces, the target.
    const std::array<glm::vec2, 5> corners{
        {{-40, -104}, {168, -44}, {-168, 20}, {168, 82}, {44, 108}}};
    // The whole length is needed before any dot is drawn, because each dot's opacity depends on
    // its share of it. These corners give about 1027 units.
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
        // The distance is measured along the whole path and is not reset at a corner, so the
        // remainder carries over. The first segment is about 216.5 long and takes dots at 24 to
        // 216; the next dot, at 240, lies about 23.5 units into the second segment.
        for (; along < segmentStart + segment; along += kSpacing) {
            const glm::vec2 p = a + (b - a) * ((along - segmentStart) / segment);
            // Dots grow more opaque towards the target: about 0.21 for the first at 24, about 0.74
            // for the last at 1008.
            const float alpha = 0.2f + 0.55f * along / length;
            ui::CreateImage(art, "Dot" + std::to_string(dot++), {Anchor::Center, {9, 9}, p},
                            theme::Circle({1, 1, 1, alpha}));
        }
        segmentStart += segment;
    }
    // Drawn after the dots to cover the ends of the path. The last dot is about 19 units from the
    // target's centre, so it disappears under the ring, whose radius is 26.
    ui::CreateImage(art, "Shooter", {Anchor::Center, {44, 44}, corners.front()},
                    theme::Circle(theme::kPrimary));
    ui::CreateImage(art, "TargetRing", {Anchor::Center, {52, 52}, corners.back()},
                    theme::Circle(theme::kDanger));
    ui::CreateImage(art, "TargetCore", {Anchor::Center, {22, 22}, corners.back()},
                    theme::Circle(theme::kInk));
}

// The wiring of a button to one of the menu's operations; the menu plays the click itself.
std::function<void()> Call(Lumo_MainMenu* menu, void (Lumo_MainMenu::*operation)()) {
    // The handler keeps a Ref, not the bare pointer, and tests it at the press, so a press with no
    // menu behind it does nothing.
    return [menu = Ref<Lumo_MainMenu>(menu), operation] {
        if (menu) (menu.Get()->*operation)();
    };
}

// The layout places only the strip itself. Its children may be created anywhere in it, since
// IconStrip overwrites their anchored positions; their order of creation is their order in the row
// or column. The strip's size does not limit them.
GameObject* Strip(GameObject* parent, const std::string& name, const ui::Layout& layout,
                  float spacing, bool vertical) {
    GameObject* strip = ui::CreateRect(parent, name, layout);
    auto* arrange = strip->AddComponent<IconStrip>();
    arrange->spacing = spacing;
    arrange->vertical = vertical;
    return strip;
}

// A captioned round button with one icon of resources/UI/Icons on its face.
GameObject* IconButton(GameObject* parent, const std::string& name, float diameter, ui::Color color,
                       const std::string& icon, const std::string& caption,
                       std::function<void()> onClick, ui::Color iconColor = theme::kInk) {
    GameObject* button =
        CreateCaptionedIcon(parent, name, diameter, color, caption, std::move(onClick))
            .button->gameObject();
    // The icon takes half the face: 30 units on a button of 60.
    const float side = diameter * 0.5f;
    ui::CreateImage(button, "Icon", {Anchor::Center, {side, side}}, theme::Icon(icon, iconColor));
    return button;
}

// The faces without a sprite of their own, drawn from the shared shapes.
void DrawMoreGames(GameObject* face) {
    // Four dots, 18 units apart and 13 wide, which leaves gaps of 5.
    for (float x : {-9.f, 9.f})
        for (float y : {-9.f, 9.f})
            ui::CreateImage(face, "Tile", {Anchor::Center, {13, 13}, {x, y}},
                            theme::Circle(theme::kInk));
}

void DrawFacebook(GameObject* face) {
    ui::CreateLabel(face, "Glyph", {Anchor::Center, {40, 48}, {2, -2}}, "f",
                    {.fontSize = 36, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
}

void DrawYoutube(GameObject* face) {
    ui::Image* screen =
        ui::CreateImage(face, "Screen", {Anchor::Center, {34, 24}}, theme::Pill(theme::kInk, 24));
    // The triangle has the button's own colour, so it looks cut out of the light screen. It must
    // change together with the face.
    ui::CreateImage(screen->gameObject(), "Play", {Anchor::Center, {13, 13}, {1, 0}},
                    theme::Icon("Play", kYoutube));
}

void DrawInstagram(GameObject* face) {
    ui::CreateImage(face, "Lens", {Anchor::Center, {28, 28}}, theme::Circle(theme::kInk));
    // A smaller disc in the face's colour turns the lens into a ring 5 units thick.
    ui::CreateImage(face, "LensInner", {Anchor::Center, {18, 18}}, theme::Circle(kInstagram));
    ui::CreateImage(face, "Flash", {Anchor::Center, {7, 7}, {14, 14}}, theme::Circle(theme::kInk));
}

void DrawNoAds(GameObject* face) {
    ui::CreateLabel(face, "Glyph", {Anchor::Center, {50, 30}}, "AD",
                    {.fontSize = 20, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    // The positive offsets push the badge 4 units beyond the face's top right corner.
    ui::Image* badge = ui::CreateImage(face, "Badge", {Anchor::TopRight, {22, 22}, {4, 4}},
                                       theme::Circle(theme::kDanger));
    ui::CreateImage(badge->gameObject(), "Cross", {Anchor::Center, {11, 11}}, theme::Icon("Close"));
}

}  // namespace

GameObject* BuildMainMenuScreen() {
    // Lives until the function returns, so the references set at the end still fall inside the
    // scope.
    Engine::BuildScope scope;
    GameObject* screen = CreateScreenCanvas("MainMenu", ui::SortingOrder::kScreens);
    auto* menu = screen->AddComponent<Lumo_MainMenu>();
    ui::CreatePanel(screen, "Backdrop", ui::Inset(0), {.color = theme::kBackdrop});

    ui::CreateLabel(screen, "Title", {Anchor::Top, {500, 84}, {0, -84}}, "RICOCHET",
                    {.fontSize = 68, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    ui::CreateLabel(screen, "Subtitle", {Anchor::Top, {500, 72}, {0, -158}}, "DUEL",
                    {.fontSize = 56, .color = theme::kGold, .fontStyle = ui::FontStyle::Bold});
    ui::CreateLabel(screen, "Tagline", {Anchor::Top, {500, 32}, {0, -228}},
                    "Bank your shot. Beat the leader.", {.fontSize = 20, .color = theme::kMuted});
    DrawRicochet(screen, {0, 60});

    // The corners: leaving the game and its settings.
    GameObject* exit = IconButton(screen, "ExitButton", 60, theme::kPanel, "Close", "QUIT",
                                  Call(menu, &Lumo_MainMenu::OpenExitScreen));
    // CreateCaptionedIcon centres its button in the parent; this replaces that layout with the
    // corner, 20 units in from both edges. The icon and caption are children and move along.
    exit->GetComponent<ui::UIRect>()->Place({Anchor::TopLeft, {60, 60}, {20, -20}});
    GameObject* gear = IconButton(screen, "SettingsButton", 60, theme::kPanel, "Gear", "SETTINGS",
                                  Call(menu, &Lumo_MainMenu::OpenSettingsScreen));
    gear->GetComponent<ui::UIRect>()->Place({Anchor::TopRight, {60, 60}, {-20, -20}});

    // Beside the art: purchases on the left, privacy and the progress on the right.
    GameObject* store =
        Strip(screen, "StoreColumn", {Anchor::Center, {60, 200}, {-224, 60}}, 104, true);
    // Two buttons at spacing 104 sit 52 above and below the column's centre. If one is hidden, the
    // other moves to the middle. The 44 units between two faces leave room for the caption hanging
    // under the upper one.
    GameObject* removeAds = CreateCaptionedIcon(store, "RemoveAdsButton", 60, theme::kPanel,
                                                "NO ADS", Call(menu, &Lumo_MainMenu::RemoveAds))
                                .button->gameObject();
    DrawNoAds(removeAds);
    GameObject* restore = IconButton(store, "RestoreButton", 60, theme::kPanel, "Coin", "RESTORE",
                                     Call(menu, &Lumo_MainMenu::RestorePurchases), theme::kGold);
    GameObject* account =
        Strip(screen, "AccountColumn", {Anchor::Center, {60, 200}, {224, 60}}, 104, true);
    IconButton(account, "PrivacyButton", 60, theme::kPanel, "Lock", "PRIVACY",
               Call(menu, &Lumo_MainMenu::PrivacyDialogue));
    GameObject* reset = IconButton(account, "ResetButton", 60, theme::kPanel, "Restart", "RESET",
                                   Call(menu, &Lumo_MainMenu::ResetGame), theme::kDanger);

    CreateQuietTextButton(screen, "PlayButton", {Anchor::Bottom, {340, 108}, {0, 230}},
                          theme::kPrimary, "PLAY", 44, Call(menu, &Lumo_MainMenu::PlayGame));
    CreateQuietTextButton(screen, "PlayersButton", {Anchor::Bottom, {280, 68}, {0, 154}},
                          theme::kSecondary, "PLAYERS", 26,
                          Call(menu, &Lumo_MainMenu::PlayerSelection));

    // Above the banner's strip at the bottom of the screen.
    GameObject* links = Strip(screen, "LinkRow", {Anchor::Bottom, {520, 54}, {0, 80}}, 84, false);
    IconButton(links, "ShareButton", 54, theme::kSecondary, "Share", "SHARE",
               Call(menu, &Lumo_MainMenu::ShareGame));
    GameObject* rate = IconButton(links, "RateButton", 54, theme::kGold, "Star", "RATE",
                                  Call(menu, &Lumo_MainMenu::RateGame));
    GameObject* more = CreateCaptionedIcon(links, "MoreGamesButton", 54, kMoreGames, "MORE",
                                           Call(menu, &Lumo_MainMenu::OpenMoreGames))
                           .button->gameObject();
    DrawMoreGames(more);
    GameObject* facebook = CreateCaptionedIcon(links, "FacebookButton", 54, kFacebook, "FACEBOOK",
                                               Call(menu, &Lumo_MainMenu::Facebook))
                               .button->gameObject();
    DrawFacebook(facebook);
    GameObject* youtube = CreateCaptionedIcon(links, "YoutubeButton", 54, kYoutube, "YOUTUBE",
                                              Call(menu, &Lumo_MainMenu::Youtube))
                              .button->gameObject();
    DrawYoutube(youtube);
    GameObject* instagram = CreateCaptionedIcon(links, "InstagramButton", 54, kInstagram,
                                                "INSTAGRAM", Call(menu, &Lumo_MainMenu::Instagram))
                                .button->gameObject();
    DrawInstagram(instagram);

    // Last, so that they lie over everything else of the menu.
    Lumo_GameSettings* settings = BuildSettingsScreen(screen);
    // Unlike the settings screen, this one also takes the menu, so the menu must exist by now.
    GameObject* exitScreen = BuildExitScreen(screen, menu);

    // These two are the screens that open over the menu. The field of the same name in MainMenuUI,
    // set below, holds the button that opens the exit screen, so the two must not be swapped.
    menu->SettingsScreen.Reset(settings->gameObject());
    menu->ExitScreen.Reset(exitScreen);
    menu->MainMenuUI.ExitScreen.Reset(exit);
    menu->MainMenuUI.RateUs.Reset(rate);
    menu->MainMenuUI.MoreGames.Reset(more);
    // The first Reset is the field for the reset button, the second is the call that sets the
    // reference.
    menu->MainMenuUI.Reset.Reset(reset);
    menu->MainMenuUI.RemoveAds.Reset(removeAds);
    menu->MainMenuUI.RestorePurchases.Reset(restore);
    menu->MainMenuUI.Facebook.Reset(facebook);
    menu->MainMenuUI.Youtube.Reset(youtube);
    menu->MainMenuUI.Instagram.Reset(instagram);
    return screen;
}

}  // namespace screens
