/*
 * Draws a player's portrait from flat interface shapes, with no picture of its own.
 * BuildPlayerPortrait lays a ground shadow, picks one of three figures by index and passes it the
 * player's colour; the figure derives its shades from that colour through Lighter and Darker.
 * Parts go through Shape, which scales them from the drawing grid. Creation order is depth order:
 * a later sibling covers an earlier one.
 */
#include "game/screens/player_portrait.h"

#include <glm/common.hpp>
#include <string>

#include "game/screens/ui_theme.h"
#include "platform/ui/ui_factory.h"

using namespace engine;
using ui::Anchor;

namespace screens {
namespace {

// Mixes linearly and makes the result opaque: 0 keeps the colour, 1 gives the other. A channel of
// 0.4 made lighter by 0.25 becomes 0.55, and made darker by 0.45 becomes 0.22.
ui::Color Tone(glm::vec3 colour, float toward, glm::vec3 other) {
    const glm::vec3 c = glm::mix(colour, other, toward);
    return {c.r, c.g, c.b, 1.f};
}
ui::Color Lighter(glm::vec3 c, float by) {
    return Tone(c, by, glm::vec3(1.f));
}
ui::Color Darker(glm::vec3 c, float by) {
    return Tone(c, by, glm::vec3(0.f));
}

constexpr ui::Color kDark{0.10f, 0.11f, 0.15f, 1.f};

// The figures are drawn on a 300 x 300 grid and shown at this scale.
constexpr float kScale = 0.78f;

ui::Image* Shape(GameObject* parent, const std::string& name, glm::vec2 size, glm::vec2 at,
                 ui::ImageStyle style) {
    // The border must shrink with the size and position, or corners would look too round for the
    // smaller shape. A body 184 wide at y = -78 comes out about 143.5 wide at -60.8.
    style.borderScale *= kScale;
    return ui::CreateImage(parent, name, {Anchor::Center, size * kScale, at * kScale}, style);
}

// Positions count from the head's centre, not the figure's. Both pupils are shifted 2 units to the
// right, so the figure looks towards its blaster.
void Eyes(GameObject* head, float apart, float y, glm::vec2 size) {
    for (float side : {-1.f, 1.f}) {
        Shape(head, side < 0 ? "EyeLeft" : "EyeRight", size, {side * apart, y},
              theme::Pill(theme::kInk, size.y));
        Shape(head, side < 0 ? "PupilLeft" : "PupilRight", {size.y * 0.55f, size.y * 0.55f},
              {side * apart + 2, y}, theme::Circle(kDark));
    }
}

// A blaster held at the figure's right.
void Blaster(GameObject* figure, glm::vec2 at) {
    // The given point is the grip's centre; the barrel sits 26 right of it and 6 above, behind the
    // grip.
    Shape(figure, "Barrel", {74, 20}, at + glm::vec2(26, 6),
          theme::Pill({0.22f, 0.24f, 0.3f, 1}, 20));
    Shape(figure, "Grip", {26, 40}, at, theme::Pill({0.16f, 0.17f, 0.22f, 1}, 26));
}

// Stocky: a broad body, a big round head with a headband and a crest of flames.
void DrawBrawler(GameObject* f, glm::vec3 c) {
    Shape(f, "Body", {184, 176}, {0, -78}, theme::Panel(Tone(c, 0.f, c)));
    Shape(f, "Belt", {184, 22}, {0, -118}, {.color = Darker(c, 0.45f)});
    // Made before the head, which hides their lower ends: the outer flames start at y = 100 and
    // the head reaches 136. The middle one stands 14 higher.
    for (float x : {-52.f, 0.f, 52.f})
        Shape(f, "Flame", {46, 64}, {x, 132 + (x == 0 ? 14.f : 0.f)},
              theme::Pill(Lighter(glm::vec3(1.f, 0.75f, 0.2f), 0.1f), 46));
    ui::Image* head = Shape(f, "Head", {148, 148}, {0, 62}, theme::Circle(Lighter(c, 0.25f)));
    Shape(head->gameObject(), "Band", {150, 26}, {0, 26}, theme::Pill(Darker(c, 0.4f), 26));
    Eyes(head->gameObject(), 28, -6, {34, 18});
    Shape(head->gameObject(), "Mouth", {46, 10}, {0, -44}, theme::Pill(kDark, 10));
    Blaster(f, {98, -84});
}

// Tall and slim: a long narrow body, a small head behind a visor, a pointed cap of ice.
void DrawSharpshooter(GameObject* f, glm::vec3 c) {
    Shape(f, "Body", {104, 236}, {0, -60}, theme::Pill(Tone(c, 0.f, c), 104));
    Shape(f, "Scarf", {120, 26}, {0, 40}, theme::Pill(Lighter(c, 0.55f), 26));
    ui::Image* head = Shape(f, "Head", {104, 104}, {0, 104}, theme::Circle(Lighter(c, 0.3f)));
    Shape(head->gameObject(), "Visor", {92, 30}, {0, 4}, theme::Pill(Darker(c, 0.6f), 30));
    Shape(head->gameObject(), "Glint", {26, 10}, {-22, 9}, theme::Pill(Lighter(c, 0.8f), 10));
    // Overlaps the head on purpose: the cap starts at y = 137, the head ends at 156.
    Shape(f, "Cap", {40, 70}, {0, 172}, theme::Pill(Lighter(c, 0.6f), 40));
    Shape(f, "CapTip", {18, 18}, {0, 210}, theme::Circle(theme::kInk));
    Blaster(f, {58, -52});
}

// Low and wide-headed: a short body under a hood with two narrow eyes and a tail.
void DrawStalker(GameObject* f, glm::vec3 c) {
    // First, so that the body covers its inner end and only the part left of x = -73 shows.
    Shape(f, "Tail", {150, 30}, {-92, -130}, theme::Pill(Darker(c, 0.25f), 30));
    Shape(f, "Body", {146, 150}, {0, -96}, theme::Panel(Darker(c, 0.1f)));
    for (float y : {-70.f, -104.f, -138.f})
        Shape(f, "Stripe", {146, 10}, {0, y}, {.color = Darker(c, 0.45f)});
    ui::Image* hood = Shape(f, "Hood", {206, 170}, {0, 54}, theme::Panel(Darker(c, 0.35f)));
    ui::Image* face =
        Shape(hood->gameObject(), "Face", {150, 104}, {0, -14}, theme::Pill(Lighter(c, 0.2f), 104));
    for (float side : {-1.f, 1.f}) {
        Shape(face->gameObject(), side < 0 ? "EyeLeft" : "EyeRight", {44, 14}, {side * 34, 8},
              theme::Pill({1.f, 0.9f, 0.2f, 1.f}, 14));
        Shape(face->gameObject(), side < 0 ? "SlitLeft" : "SlitRight", {6, 14}, {side * 34, 8},
              {.color = kDark});
    }
    // Placed on the figure, not the face, so y = 4 is a figure coordinate. The face's centre is at
    // 54 - 14 = 40 there, which puts the fangs near its lower edge.
    for (float side : {-1.f, 1.f})
        Shape(f, "Fang", {10, 20}, {side * 12, 4}, theme::Pill(theme::kInk, 10));
    Blaster(f, {80, -110});
}

}  // namespace

GameObject* BuildPlayerPortrait(GameObject* parent, int index, glm::vec3 colour) {
    GameObject* portrait = ui::CreateRect(parent, "Portrait" + std::to_string(index), ui::Inset(0));
    // A sibling created before the figure, so it stays behind it; the uneven size flattens the
    // circle into an ellipse.
    Shape(portrait, "Ground", {250, 44}, {0, -168}, theme::Circle({0, 0, 0, 0.35f}));
    GameObject* figure = ui::CreateRect(portrait, "Figure", {Anchor::Center, {300, 300}, {0, 0}});
    // The remainder keeps the sign of a negative index, so 3 is added and the remainder taken
    // again: -1 gives 2, the stalker, and 4 gives 1, the sharpshooter.
    switch (((index % 3) + 3) % 3) {
        case 0:
            DrawBrawler(figure, colour);
            break;
        case 1:
            DrawSharpshooter(figure, colour);
            break;
        default:
            DrawStalker(figure, colour);
            break;
    }
    return portrait;
}

}  // namespace screens
