/*
 * Builds the win card, the loss card with its revive offer and one shared reward pill on a canvas,
 * and returns pointers to the parts the caller has to bind, switch or write to. Nothing here
 * decides which dialog shows or what a click does. The one live part is the row of pips, which
 * reads the gameplay flow on each update. Both cards use the same size and lift, and the revive
 * button and the reward pill derive their positions from those constants, so changing one moves
 * them too.
 */
#include "game/screens/result_dialogs.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/screens/gameplay_widgets.h"
#include "game/screens/ui_theme.h"
#include "platform/ui/ui_factory.h"

using namespace engine;
using Quillmark::Lumora::GamePlay::Lumo_GamePlay;
using ui::Anchor;

namespace screens {
namespace {

// Both cards have one shape, so the reward pill sits in the same place on either.
constexpr glm::vec2 kCard{440, 420};
constexpr float kLift = 60;
// With the card's top at 60 + 210 = 270, the pill's centre lands at y = 48 on the canvas.
constexpr float kRewardTop = 222;  // the pill's centre, down from the card's top edge
// Also the number of images made, so a level with more sub-levels still shows six pips.
constexpr int kMostPips = 6;
constexpr ui::Color kPipOff{1.f, 1.f, 1.f, 0.16f};
constexpr ui::Color kRevive{0.55f, 0.38f, 0.95f, 1.f};
constexpr ui::Color kRing{1.f, 1.f, 1.f, 0.25f};

// One pip per sub-level of the level, lit for those won.
class SubLevelPips : public Behaviour {
  public:
    Ref<Lumo_GamePlay> flow;
    std::array<Ref<ui::Image>, kMostPips> pips;

    // The images are made once and only switched, recoloured and moved here. A missing flow or a
    // disabled sub-level system gives a count of 0, which hides them all.
    void Update() override {
        const Lumo_GamePlay* f = flow.Get();
        const int count =
            f && f->EnableSublevelSystem ? std::min(f->SubLevelsPerLevel(), kMostPips) : 0;
        // Held to the count shown, so progress beyond the last pip lights all of them and no more.
        // With 4 sub-levels and currentSublevel 2, pips 0 and 1 are gold.
        const int lit = f ? std::clamp(f->currentSublevel, 0, count) : 0;
        constexpr float kStep = 48;
        for (int i = 0; i < kMostPips; ++i) {
            ui::Image* pip = pips[static_cast<size_t>(i)].Get();
            if (!pip) continue;
            pip->gameObject()->SetActive(i < count);
            pip->color = i < lit ? theme::kGold : kPipOff;
            // Centres the visible pips on the row: for 4 of them the middle index is 1.5, giving x
            // = -72, -24, 24 and 72.
            pip->gameObject()->GetComponent<ui::UIRect>()->anchoredPosition = {
                (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kStep, 0};
        }
    }
};

GameObject* Title(GameObject* card, const std::string& name, const std::string& text,
                  ui::Color colour) {
    return CreateCardTitle(card, name, 72, text, colour)->gameObject();
}

// The home button at the card's bottom left and the way on at its bottom right.
void ButtonRow(GameObject* card, const std::string& prefix, const std::string& onText,
               ui::Color onColour, ui::Button** home, ui::Button** on) {
    *home = CreateDialogIconButton(card, prefix + "MenuButton",
                                   {Anchor::BottomLeft, {88, 88}, {40, 36}}, theme::kSecondary,
                                   "Home", true, nullptr)
                .button;
    *on = CreateDialogButton(card, onText == "NEXT" ? "NextButton" : "RetryButton",
                             {Anchor::BottomRight, {256, 92}, {-40, 34}}, onColour, onText, 36,
                             true, nullptr)
              .button;
}

void BuildWin(GameObject* canvas, Lumo_GamePlay* flow, ResultDialogs& d) {
    DialogFrame f = BuildDialogFrame(canvas, "GameWinDialogue", kCard, kLift, theme::kGold, "Star");
    d.winDialog = f.root;
    // Both titles occupy the same spot, so the caller must show one and hide the other.
    d.levelTitle = Title(f.card, "GameWinTitle", "LEVEL COMPLETE", theme::kGold);
    d.subLevelTitle = Title(f.card, "SubLevelWinTitle", "STAGE CLEARED", theme::kPrimary);
    GameObject* row = ui::CreateRect(f.card, "Pips", {Anchor::Top, {kCard.x, 28}, {0, -136}});
    auto* pips = row->AddComponent<SubLevelPips>();
    pips->flow.Reset(flow);
    for (int i = 0; i < kMostPips; ++i)
        pips->pips[static_cast<size_t>(i)].Reset(ui::CreateImage(
            row, "Pip" + std::to_string(i), {Anchor::Center, {26, 26}}, theme::Circle(kPipOff)));
    // The label also decides the button's object name: "NEXT" gives "NextButton" and other text
    // gives "RetryButton", so rewording it here renames the button.
    ButtonRow(f.card, "Win", "NEXT", theme::kPrimary, &d.winMenu, &d.winNext);
}

void BuildLoose(GameObject* canvas, ResultDialogs& d) {
    DialogFrame f =
        BuildDialogFrame(canvas, "GameLooseDialogue", kCard, kLift, theme::kDanger, "Close");
    d.looseDialog = f.root;
    Title(f.card, "GameLooseTitle", "LEVEL FAILED", theme::kInk);
    ui::CreateLabel(f.card, "Subtitle", {Anchor::Top, {400, 32}, {0, -132}}, "Your team is down.",
                    {.fontSize = 22, .color = theme::kMuted});
    ButtonRow(f.card, "Loose", "RETRY", theme::kPrimary, &d.looseMenu, &d.retry);

    // The offer hangs under the card: without it the card is complete on its own.
    const float cardBottom = kLift - kCard.y / 2;
    // The card's centre is at 60 and its half height is 210, so its bottom is at -150. The
    // button's centre lands at -240 and, at 100 high, it leaves a gap of 40. Its own text stays
    // empty because the face gets a separate title and caption.
    ui::ButtonWidget revive = CreateDialogButton(f.root, "ReviveButton",
                                                 {Anchor::Center, {360, 100}, {0, cardBottom - 90}},
                                                 kRevive, "", 30, true, nullptr);
    d.revive = revive.button;
    GameObject* face = revive.button->gameObject();
    ui::Image* ring =
        ui::CreateImage(face, "Ring", {Anchor::Left, {70, 70}, {18, 4}}, theme::Circle(kRing));
    // The fill covers the whole ring and the hole is then laid over it, inset by 7, leaving a
    // visible band 7 wide. The hole has the button's own colour to look cut out, so it must be
    // created after the fill and change colour together with the button.
    d.reviveFill =
        ui::CreateImage(ring->gameObject(), "ReviveFill", ui::Inset(0), theme::Circle(theme::kInk));
    d.reviveFill->type = ui::Image::Type::Filled;
    d.reviveFill->fillMethod = ui::Image::FillMethod::Radial360;
    d.reviveFill->fillOrigin = 2;  // from the top, clockwise, like a clock running down
    ui::Image* hole =
        ui::CreateImage(ring->gameObject(), "Hole", ui::Inset(7), theme::Circle(kRevive));
    ui::CreateImage(hole->gameObject(), "Play", {Anchor::Center, {30, 30}, {3, 0}},
                    theme::Icon("Play"));
    ui::CreateLabel(face, "Title", {Anchor::Right, {246, 40}, {-18, 14}}, "REVIVE",
                    {.fontSize = 32,
                     .alignment = ui::TextAnchor::MiddleLeft,
                     .color = theme::kInk,
                     .fontStyle = ui::FontStyle::Bold});
    ui::CreateLabel(
        face, "Caption", {Anchor::Right, {246, 24}, {-18, -18}}, "Watch a video to play on",
        {.fontSize = 16, .alignment = ui::TextAnchor::MiddleLeft, .color = {1, 1, 1, 0.8f}});
    // A child of the revive button, placed below its face by the negative offset.
    d.noThanks = ui::CreateButton(face, "NoThanksButton", {Anchor::Bottom, {160, 40}, {0, -54}},
                                  theme::Pill({0, 0, 0, 0.45f}, 40), "No thanks",
                                  {.fontSize = 18, .color = {1, 1, 1, 0.7f}})
                     .button;
}

}  // namespace

ResultDialogs BuildResultDialogs(GameObject* canvas, Lumo_GamePlay* flow) {
    ResultDialogs d;
    BuildWin(canvas, flow, d);
    BuildLoose(canvas, d);
    // Last, so it lies over whichever card shows.
    ui::Image* pill = ui::CreateImage(
        canvas, "RewardPanel", {Anchor::Center, {190, 64}, {0, kLift + kCard.y / 2 - kRewardTop}},
        theme::Pill({0, 0, 0, 0.35f}, 64));
    d.rewardPanel = pill->gameObject();
    ui::CreateImage(d.rewardPanel, "Coin", {Anchor::Left, {44, 44}, {14, 0}},
                    theme::Icon("Coin", theme::kGold));
    // The sign is its own label, so rewardText holds just the number.
    ui::CreateLabel(d.rewardPanel, "Plus", {Anchor::Left, {30, 64}, {66, 0}}, "+",
                    {.fontSize = 34, .color = theme::kGold, .fontStyle = ui::FontStyle::Bold});
    d.rewardText = ui::CreateLabel(d.rewardPanel, "RewardText", ui::Inset({92, 0, 20, 0}), "0",
                                   {.fontSize = 34,
                                    .alignment = ui::TextAnchor::MiddleLeft,
                                    .color = theme::kGold,
                                    .fontStyle = ui::FontStyle::Bold});
    return d;
}

}  // namespace screens
