#include "game/screens/consent_dialogue_templates.h"

#include <string>

#include "game/screens/ui_theme.h"
#include "mediation/al_privacy_consent.h"
#include "mediation/consent_dialogue.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_factory.h"

namespace {

using engine::GameObject;
using Quillmark::Adloom::AL_PrivacyConsent;
using Quillmark::Adloom::ConsentDialogue;
using Quillmark::Shared::Orientation;
namespace ui = engine::ui;
namespace theme = screens::theme;

// A light card: the brand's navy in the privacy label needs a light ground to be read.
constexpr ui::Color kDim{0.02f, 0.03f, 0.06f, 0.72f};
constexpr ui::Color kCard{0.97f, 0.97f, 0.98f, 1.f};
constexpr ui::Color kTitle{0.11f, 0.12f, 0.16f, 1.f};
constexpr ui::Color kBody{0.30f, 0.32f, 0.38f, 1.f};
constexpr ui::Color kLink{0.13f, 0.38f, 0.84f, 1.f};
constexpr ui::Color kRule{0.86f, 0.87f, 0.90f, 1.f};
constexpr ui::Color kBox{1.f, 1.f, 1.f, 1.f};
constexpr ui::Color kBoxEdge{0.62f, 0.65f, 0.72f, 1.f};
constexpr ui::Color kBadge{0.88f, 0.92f, 1.f, 1.f};

// Everything that differs between the two orientations.
struct Metrics {
    glm::vec2 reference;  // the canvas' reference resolution
    float cardWidth;      // the height follows from the content
    float margin;         // inside the card, left and right
    float badge;          // the lock's circle; 0 leaves it out
    int titleSize, introSize, privacySize, consentSize, linkSize, buttonSize;
    float introHeight, privacyHeight, consentHeight;
    glm::vec2 button;
};

const Metrics kPortrait{.reference = {540, 960},
                        .cardWidth = 492,
                        .margin = 32,
                        .badge = 72,
                        .titleSize = 30,
                        .introSize = 18,
                        .privacySize = 20,
                        .consentSize = 18,
                        .linkSize = 18,
                        .buttonSize = 22,
                        .introHeight = 56,
                        .privacyHeight = 56,
                        .consentHeight = 88,
                        .button = {200, 64}};

const Metrics kLandscape{.reference = {960, 540},
                         .cardWidth = 780,
                         .margin = 40,
                         .badge = 0,
                         .titleSize = 28,
                         .introSize = 17,
                         .privacySize = 19,
                         .consentSize = 17,
                         .linkSize = 17,
                         .buttonSize = 21,
                         .introHeight = 30,
                         .privacyHeight = 40,
                         .consentHeight = 72,
                         .button = {220, 60}};

constexpr float kBoxSize = 40;
constexpr float kBoxGap = 18;  // between a switch and its label
constexpr float kBottom = 30;  // below the buttons

// A child of the card hung from its top edge: `top` units down, `x` units right of centre.
ui::Layout FromTop(float top, glm::vec2 size, float x = 0) {
    return {ui::Anchor::Top, size, {x, -top}};
}

// A check box: a white rounded square with an outline, and the check mark while on.
ui::Toggle* CheckBox(GameObject* parent, const std::string& name, const ui::Layout& layout) {
    ui::ToggleWidget w = ui::CreateToggle(parent, name, layout,
                                          {.background = {.sprite = "UI/Panel",
                                                          .color = kBox,
                                                          .border = ui::Insets::All(40),
                                                          .borderScale = 0.25f},
                                           .check = theme::Icon("Check", kLink),
                                           .checkInset = 5,
                                           .isOn = false});
    ui::Image* edge = ui::CreateImage(w.background->gameObject(), "Edge", ui::Inset(0),
                                      {.sprite = "UI/PanelOutline",
                                       .color = kBoxEdge,
                                       .border = ui::Insets::All(40),
                                       .borderScale = 0.25f});
    edge->fillCenter = false;
    return w.toggle;
}

// A switch with its label to the right, the pair centred in the card's inner width.
struct SwitchRow {
    ui::Toggle* toggle;
    ui::Text* label;
};
SwitchRow Switch(GameObject* card, const Metrics& m, const std::string& name, float top,
                 float height, int fontSize) {
    const float inner = m.cardWidth - 2 * m.margin;
    const float labelWidth = inner - kBoxSize - kBoxGap;
    GameObject* row = ui::CreateRect(card, name, FromTop(top, {inner, height}));
    ui::Toggle* toggle =
        CheckBox(row, name + "Toggle", {ui::Anchor::Left, {kBoxSize, kBoxSize}, {0, 0}});
    ui::Text* label = ui::CreateLabel(
        row, name + "Text", {ui::Anchor::Right, {labelWidth, height}, {0, 0}}, "",
        {.fontSize = fontSize, .alignment = ui::TextAnchor::MiddleLeft, .color = kTitle});
    return {toggle, label};
}

GameObject* Build(const Metrics& m, const std::string& name) {
    GameObject* root = GameObject::Create(name);
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->referenceResolution = m.reference;
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = ui::SortingOrder::kDialogs;
    auto* dialogue = root->AddComponent<ConsentDialogue>();

    // Nothing under the dialog takes a touch while it is up.
    ui::CreatePanel(root, "Blocker", {ui::Anchor::Stretch, {0, 0}}, {.color = kDim});
    ui::Image* shadow =
        ui::CreateImage(root, "Shadow", {ui::Anchor::Center, {0, 0}, {0, -6}}, theme::Shadow());
    GameObject* card =
        ui::CreatePanel(root, "Panel", {ui::Anchor::Center, {m.cardWidth, 0}}, theme::Panel(kCard))
            ->gameObject();

    const float inner = m.cardWidth - 2 * m.margin;
    float top = 28;
    if (m.badge > 0) {
        ui::Image* badge =
            ui::CreateImage(card, "Badge", FromTop(top, {m.badge, m.badge}), theme::Circle(kBadge));
        ui::CreateImage(badge->gameObject(), "Lock",
                        {ui::Anchor::Center, {m.badge * 0.5f, m.badge * 0.5f}},
                        theme::Icon("Lock", kLink));
        top += m.badge + 14;
    }
    ui::CreateLabel(card, "Title", FromTop(top, {inner, m.titleSize * 1.4f}), "Your privacy",
                    {.fontSize = m.titleSize, .color = kTitle, .fontStyle = ui::FontStyle::Bold});
    top += m.titleSize * 1.4f + 8;
    ui::CreateLabel(card, "Intro", FromTop(top, {inner, m.introHeight}),
                    "This game stays free thanks to ads. Please choose how your data may be used.",
                    {.fontSize = m.introSize, .color = kBody});
    top += m.introHeight + 16;
    ui::CreateImage(card, "Rule", FromTop(top, {inner, 2}), {.color = kRule});
    top += 2 + 18;

    SwitchRow privacy = Switch(card, m, "Privacy", top, m.privacyHeight, m.privacySize);
    top += m.privacyHeight + 2;
    const float linkX = (kBoxSize + kBoxGap) / 2;
    ui::ButtonWidget link = ui::CreateButton(
        card, "PrivacyLink", FromTop(top, {inner - kBoxSize - kBoxGap, 36}, linkX),
        {.color = {1, 1, 1, 0}}, "Read the Privacy Policy \u203a",
        {.fontSize = m.linkSize, .alignment = ui::TextAnchor::MiddleLeft, .color = kLink});
    top += 36 + 14;
    SwitchRow consent = Switch(card, m, "Consent", top, m.consentHeight, m.consentSize);
    consent.label->color = kBody;
    top += m.consentHeight + 28;

    // The buttons sit on the card's bottom margin.
    const float gap = 20;
    const float half = (m.button.x + gap) / 2;
    // Both faces carry a white label and are coloured enough for the disabled tint to show: a
    // light face with a dark label looked the same enabled or not.
    ui::ButtonWidget close = ui::CreateButton(
        card, "CloseButton", {ui::Anchor::Bottom, m.button, {-half, kBottom}},
        theme::Button(theme::kMuted), "Close",
        {.fontSize = m.buttonSize, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    ui::ButtonWidget accept = ui::CreateButton(
        card, "AcceptButton", {ui::Anchor::Bottom, m.button, {half, kBottom}},
        theme::Button(theme::kPrimary), "Accept",
        {.fontSize = m.buttonSize, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    // The card is as tall as what it holds.
    const glm::vec2 cardSize{m.cardWidth, top + m.button.y + kBottom};
    card->GetComponent<ui::UIRect>()->sizeDelta = cardSize;
    shadow->gameObject()->GetComponent<ui::UIRect>()->sizeDelta = cardSize + glm::vec2(36, 36);
    // A disabled button shows a pale face.
    for (ui::ButtonWidget* b : {&close, &accept})
        b->button->colors.disabledColor = {1, 1, 1, 0.45f};

    dialogue->PrivacyToggle.Reset(privacy.toggle);
    dialogue->PrivacyText.Reset(privacy.label);
    dialogue->ConsentToggle.Reset(consent.toggle);
    dialogue->ConsentText.Reset(consent.label);
    dialogue->AcceptButton.Reset(accept.button);
    dialogue->CloseButton.Reset(close.button);
    // The privacy policy is accepted by choice: the switch starts off, so Accept waits for it.
    accept.button->SetInteractable(false);

    privacy.toggle->onValueChanged.AddListener(
        [dialogue](bool) { dialogue->CheckConsentStatus(); });
    accept.button->onClick.AddListener([dialogue] { dialogue->AcceptConsentStatus(); });
    close.button->onClick.AddListener([dialogue] { dialogue->CloseConsentDialogue(); });
    link.button->onClick.AddListener([dialogue] { dialogue->OpenPrivacyURL(); });

    root->SetActive(false);
    return root;
}

}  // namespace

GameObject* BuildConsentDialogue(Orientation orientation) {
    return orientation == Orientation::Portrait ? Build(kPortrait, "Consent-Dialogue (Portrait)")
                                                : Build(kLandscape, "Consent-Dialogue (Landscape)");
}

void RegisterConsentDialogueTemplates() {
    engine::Resources::RegisterTemplate(AL_PrivacyConsent::kLandscapeTemplate, [] {
        return BuildConsentDialogue(Orientation::Landscape);
    });
    engine::Resources::RegisterTemplate(AL_PrivacyConsent::kPortraitTemplate,
                                        [] { return BuildConsentDialogue(Orientation::Portrait); });
}
