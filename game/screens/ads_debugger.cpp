/*
 * Draws a debug panel over the running game, with one page for the mediation and one for the house
 * ads, whose buttons drive the real controllers. Install creates it in the TESTING stage, and
 * Awake builds every widget once and leaves the panel hidden. Refresh then carries state to the
 * screen: it reads one new report, fills the widgets by row index and rebuilds lines_, which
 * LogChanges compares with what it logged last. Buttons report through Act or HouseAct, which
 * refresh at once, while Update refreshes and logs on timers as long as the panel is open.
 */
#include "game/screens/ads_debugger.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>

#include "game/screens/house_ads_debug.h"
#include "game/screens/screen_canvas.h"
#include "game/screens/ui_theme.h"
#include "kit/settings/lumo_settings.h"
#include "mediation/adloom.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_rect.h"

namespace screens {
namespace {

using engine::GameObject;
using Quillmark::Adloom::Adloom;
using Quillmark::Lumora::Settings::LumoSettings;
using Quillmark::Shared::AdTypes;
namespace ui = engine::ui;

constexpr ui::Color kDim{0.02f, 0.03f, 0.06f, 0.62f};
constexpr ui::Color kCard{0.12f, 0.13f, 0.18f, 0.98f};
constexpr ui::Color kRule{1.f, 1.f, 1.f, 0.08f};
constexpr ui::Color kLabel{0.62f, 0.66f, 0.74f, 1.f};
constexpr ui::Color kHeading{0.50f, 0.70f, 1.f, 1.f};
constexpr ui::Color kValue{0.93f, 0.94f, 0.97f, 1.f};
constexpr ui::Color kGood{0.48f, 0.86f, 0.56f, 1.f};
constexpr ui::Color kWarn{1.f, 0.78f, 0.32f, 1.f};
constexpr ui::Color kBad{1.f, 0.47f, 0.43f, 1.f};
constexpr ui::Color kGoodBack{0.14f, 0.38f, 0.22f, 1.f};
constexpr ui::Color kWarnBack{0.47f, 0.35f, 0.09f, 1.f};
constexpr ui::Color kBadBack{0.52f, 0.17f, 0.16f, 1.f};
constexpr ui::Color kPlainBack{0.26f, 0.28f, 0.35f, 1.f};
constexpr ui::Color kHide{0.38f, 0.41f, 0.50f, 1.f};

// The card leaves a strip at the top and the bottom free, where a banner shows.
constexpr float kCardWidth = 516;
// Against the screen height of 960 units used below, this leaves (960 - 848) / 2 = 56 units free
// above and below the card.
constexpr float kCardHeight = 848;
constexpr float kPad = 18;
// 516 - 36 = 480 units, the width that rows are laid out in; At adds the left padding itself.
constexpr float kInner = kCardWidth - 2 * kPad;
constexpr float kRow = 21;
constexpr float kLabelWidth = 130;
// Holds a format's three lines of text, the last ending at 39 + 16 = 55, and a button of 38 units
// that starts at 10.
constexpr float kFormatRow = 62;
constexpr float kPlacementRow = 19;
// Shares the top line with the tabs: they start at 226 and 332 and end at 432 of the 480 units,
// which leaves the corner to the close button.
constexpr float kTitleWidth = 222;
constexpr float kTabWidth = 100;
// The native ad's portrait card, 436 units tall, is centred on the screen as this card is:
// rows from here down lie below it.
constexpr float kBelowNative = (kCardHeight + 436) / 2;
// The house banner, 112 units tall at the foot of the screen, covers the card's foot: the house
// page's footer sits above it.
constexpr float kAboveHouseBanner = 112 - (960 - kCardHeight) / 2 + 2;

// Measured up from the card's bottom edge: 14 units on the mediation page, and 112 - 56 + 2 = 58
// on the house page.
ui::Layout FooterLayout(bool house) {
    return {ui::Anchor::BottomLeft, {kInner, 20}, {kPad, house ? kAboveHouseBanner : kPad - 4}};
}

// Plain leaves the switch and shares the final return. With every tone listed and no default, a
// compiler can warn when a new one is added.
ui::Color ToneColor(Tone tone) {
    switch (tone) {
        case Tone::Good:
            return kGood;
        case Tone::Warn:
            return kWarn;
        case Tone::Bad:
            return kBad;
        case Tone::Plain:
            break;
    }
    return kValue;
}

ui::Color ToneBack(Tone tone) {
    switch (tone) {
        case Tone::Good:
            return kGoodBack;
        case Tone::Warn:
            return kWarnBack;
        case Tone::Bad:
            return kBadBack;
        case Tone::Plain:
            break;
    }
    return kPlainBack;
}

// A child of the card hung from its top-left inner corner, `top` units down and `x` in.
ui::Layout At(float x, float top, glm::vec2 size) {
    // Layout offsets count upwards, so a distance down the card goes in as a negative y.
    return {ui::Anchor::TopLeft, size, {kPad + x, -top}};
}

ui::Text* Label(GameObject* parent, const std::string& name, const ui::Layout& layout,
                const std::string& text, int size, ui::Color color,
                ui::TextAnchor alignment = ui::TextAnchor::MiddleLeft, bool bold = false) {
    ui::Text* t =
        ui::CreateLabel(parent, name, layout, text,
                        {.fontSize = size,
                         .alignment = alignment,
                         .color = color,
                         .fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal});
    // Values come from settings and the SDK: what they say is shown as it is.
    t->supportRichText = false;
    return t;
}

// A section's heading with a rule under it; gives the top of its first row.
float Heading(GameObject* card, const std::string& text, float top) {
    // Uses 26 units in all: the text takes 18, the rule sits at 20, and the rest is the gap before
    // the first row.
    Label(card, "Heading" + text, At(0, top, {kInner, 18}), text, 13, kHeading,
          ui::TextAnchor::MiddleLeft, true);
    ui::CreateImage(card, "Rule" + text, At(0, top + 20, {kInner, 1}), {.color = kRule});
    return top + 26;
}

ui::Button* SmallButton(GameObject* parent, const std::string& name, const ui::Layout& layout,
                        ui::Color color, const std::string& text) {
    ui::ButtonWidget w =
        ui::CreateButton(parent, name, layout, theme::Panel(color), text,
                         {.fontSize = 15, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
    return w.button;
}

// "interstitial video": a name inside a sentence.
std::string Lowered(std::string name) {
    // Only the first letter changes, so "Rewarded video" becomes "rewarded video"; an empty name
    // stays empty.
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(name[0]));
    return name;
}

// "InterstitialVideo": a name inside an object's name.
std::string IdOf(AdTypes format) {
    // Drops the spaces and raises the first letter and each letter after a space. The result goes
    // into the object names of the house buttons, such as "DebugHouse" + id + "Show".
    std::string out;
    bool upper = true;
    for (char c : HouseAdName(format)) {
        if (c == ' ') {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(c)) : c;
        upper = false;
    }
    return out;
}

}  // namespace

// Can be called repeatedly: a later call returns the panel that exists. In any stage but TESTING
// nothing is created and the result is null, so callers must check it.
AdsDebugger* AdsDebugger::Install() {
    if (Instance) return Instance.Get();
    if (LumoSettings::GetProjectStage() != Quillmark::Shared::Stage::TESTING) return nullptr;
    GameObject* root = CreateScreenCanvas("AdsDebugger", kSortingOrder);
    // The panel outlives scene changes, and can therefore stay open while the scene and its event
    // system are replaced under it.
    engine::DontDestroyOnLoad(root);
    return root->AddComponent<AdsDebugger>();
}

// A second instance removes its whole object and returns before Build, so it neither takes over
// Instance nor makes widgets.
void AdsDebugger::Awake() {
    if (Instance && Instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    Build();
}

void AdsDebugger::OnDestroy() {
    // The check matters for a duplicate that Awake has turned away: its destruction must not clear
    // the pointer to the first instance.
    if (Instance.Get() == this) Instance = nullptr;
}

void AdsDebugger::Build() {
    // All that is visible hangs from this child and not from the component's own object. Hiding
    // the child closes the panel while Update keeps running and can still hear the key that opens
    // it.
    GameObject* panel = ui::CreateRect(gameObject(), "Panel", {ui::Anchor::Stretch, {0, 0}});
    panel_.Reset(panel);
    // The game under the panel takes no touch while it is open.
    ui::CreatePanel(panel, "Backdrop", {ui::Anchor::Stretch, {0, 0}}, {.color = kDim});
    ui::CreateImage(panel, "Shadow", {ui::Anchor::Center, {kCardWidth + 36, kCardHeight + 36}},
                    theme::Shadow());
    GameObject* card =
        ui::CreatePanel(panel, "Card", {ui::Anchor::Center, {kCardWidth, kCardHeight}},
                        theme::Panel(kCard))
            ->gameObject();

    float top = kPad;
    Label(card, "Title", At(0, top, {kTitleWidth, 28}), "Ads debugger", 24, kValue,
          ui::TextAnchor::MiddleLeft, true);
    const auto& kit = LumoSettings::Instance();
    Label(card, "Subtitle", At(0, top + 28, {kTitleWidth, 18}),
          "Project " + std::to_string(kit.ProjectID) + ", " +
              Quillmark::Shared::ToString(kit.Platform) + ", TESTING",
          14, kLabel);
    // One page at a time: the mediation's and the house ads' rows do not fit on one card.
    const struct {
        Tab tab;
        const char* id;
        const char* text;
    } tabs[] = {{Tab::Mediation, "DebugTabMediation", "Mediation"},
                {Tab::HouseAds, "DebugTabHouse", "House ads"}};
    float x = kTitleWidth + 4;
    for (const auto& t : tabs) {
        ui::ButtonWidget w = ui::CreateButton(
            card, t.id, At(x, top + 4, {kTabWidth, 38}), theme::Pill(kPlainBack, 38), t.text,
            {.fontSize = 15, .color = theme::kInk, .fontStyle = ui::FontStyle::Bold});
        // The tab is captured by value, since `tabs` and `t` are gone by the time the button is
        // pressed.
        w.button->onClick.AddListener([this, tab = t.tab] { ShowTab(tab); }, this);
        // The enum's value is the index here and in ShowTab, so the Tab values must run from 0 to
        // kTabCount - 1.
        tabBacks_[static_cast<int>(t.tab)].Reset(w.background);
        tabTexts_[static_cast<int>(t.tab)].Reset(w.label);
        x += kTabWidth + 6;
    }
    ui::ButtonWidget close = ui::CreateIconButton(
        card, "DebugClose", {ui::Anchor::TopRight, {44, 44}, {-kPad + 4, -top + 2}},
        theme::Circle(kPlainBack), theme::Icon("Close"), {22, 22});
    close.button->onClick.AddListener([this] { Close(); }, this);
    top += 56;

    ui::Image* verdict =
        ui::CreateImage(card, "Verdict", At(0, top, {kInner, 50}), theme::Panel(kPlainBack));
    verdictBack_.Reset(verdict);
    verdictText_.Reset(Label(verdict->gameObject(), "VerdictText", ui::Inset({14, 0, 14, 0}), "",
                             17, theme::kInk, ui::TextAnchor::MiddleLeft, true));
    top += 50 + 12;

    // Each page stretches over the whole card, so At measures from the same corner on both. `top`
    // is passed by value, and both pages begin at 18 + 56 + 62 = 136.
    GameObject* mediation = ui::CreateRect(card, "MediationPage", {ui::Anchor::Stretch, {0, 0}});
    pages_[static_cast<int>(Tab::Mediation)].Reset(mediation);
    BuildMediationPage(mediation, top);
    GameObject* house = ui::CreateRect(card, "HousePage", {ui::Anchor::Stretch, {0, 0}});
    pages_[static_cast<int>(Tab::HouseAds)].Reset(house);
    BuildHousePage(house, top);

    footer_.Reset(Label(card, "Footer", FooterLayout(false),
                        "Buttons act through the ad controllers.", 13, kLabel));
    // Comes after the pages and the footer exist, because it switches, colours and moves them, and
    // its Refresh puts the first values into labels that were built empty.
    ShowTab(Tab::Mediation);
    panel->SetActive(false);
}

// The report read here supplies only the labels and the number of rows; values, colours and
// details come from Refresh.
void AdsDebugger::BuildMediationPage(GameObject* page, float top) {
    // One widget per row, in the order the report gives them; sections differ in layout only.
    const std::vector<ReportRow> rows = ReportRows(ReadAdsDebugReport());
    // Sized once before any widget is stored, so rows_[i] matches row i of every later report.
    // Plain rows leave `detail` empty, and Refresh skips it.
    rows_.assign(rows.size(), {});
    auto plainRow = [&](size_t i, float x, float y, float width, float labelWidth, int size,
                        float height) {
        Label(page, "Label" + rows[i].label, At(x, y, {labelWidth, height}), rows[i].label, size,
              kLabel);
        rows_[i].value.Reset(Label(page, "Value" + rows[i].label,
                                   At(x + labelWidth, y, {width - labelWidth, height}), "", size,
                                   kValue));
    };

    top = Heading(page, "MEDIATION", top);
    // This index is never reset: each section's loop carries on where the one before stopped,
    // which works only while ReportRows keeps its sections in this order.
    size_t i = 0;
    for (; i < rows.size() && rows[i].section == ReportSection::Mediation; ++i, top += kRow)
        plainRow(i, 0, top, kInner, kLabelWidth, 15, kRow);
    top += 6;

    top = Heading(page, "FORMATS", top);
    // Each format's buttons call the controller as a screen would; what they did shows below.
    // What a button did, as the footer and the log say it.
    using Action = std::function<std::string(Adloom&)>;
    struct Control {
        const char* id;    // the button's object name
        const char* text;  // its label
        const char* what;  // the action, in the footer
        ui::Color color;
        Action act;
    };
    const std::vector<std::vector<Control>> controls = {
        {{"DebugBannerLoad", "Load", "Load banner", theme::kSecondary,
          [](Adloom& a) {
              a.RequestBanner();
              return std::string("requested");
          }},
         {"DebugBannerShow", "Show", "Show banner", theme::kPrimary,
          [](Adloom& a) {
              // Without a loaded banner the controller requests one instead.
              a.ShowBanner();
              // The outcome is read back from the SDK's status after the call, to tell a banner
              // that came up from one that was merely requested.
              const auto status = ReadAdsDebugReport()
                                      .sdk.formats[static_cast<int>(services::AdFormat::Banner)]
                                      .state;
              return std::string(status == services::AdFormatStatus::State::Showing
                                     ? "shown"
                                     : "none loaded, requested");
          }},
         {"DebugBannerHide", "Hide", "Hide banner", kHide,
          [](Adloom& a) {
              a.HideBanner();
              return std::string("destroyed, a new one requested");
          }}},
        {{"DebugInterstitialLoad", "Load", "Load interstitial", theme::kSecondary,
          [](Adloom& a) {
              a.RequestInterstitial();
              return std::string("requested");
          }},
         {"DebugInterstitialShow", "Show", "Show interstitial", theme::kPrimary,
          [](Adloom& a) {
              // Read before the attempt, so that the message gives the wait that applied when the
              // button was pressed.
              const double interval = a.IntervalLeft();
              if (a.ShowInterstitial()) return std::string("shown");
              // A refusal with time left is put down to the interval, 12.3 seconds reading as "13
              // s left"; with no time left it is put down to having no loaded ad.
              return interval > 0
                         ? "not shown: the interval has " +
                               std::to_string(static_cast<long>(std::ceil(interval))) + " s left"
                         : std::string("not shown: none loaded, requested");
          }}},
        {{"DebugRewardedShow", "Show", "Show rewarded video", theme::kPrimary,
          [](Adloom& a) {
              // Asked before showing, because the show may use up the loaded video, and a later
              // check would then call a successful press "not available".
              const bool available = a.IsRewardedVideoAvailable();
              a.ShowRewardedVideo();
              return std::string(available ? "shown" : "not available");
          }}},
    };
    // Entry f of `controls` belongs to the format row f, so the list must follow the AdFormat
    // order: banner, interstitial, rewarded video. A new format needs its entry here, or its row
    // gets no widgets in this loop and holds up the sections after it.
    for (size_t f = 0; f < controls.size() && i < rows.size(); ++f, ++i, top += kFormatRow) {
        const std::string& name = rows[i].label;
        constexpr float kButtonW = 62, kGap = 6;
        // Buttons are set flush right: three take 3 * 68 - 6 = 198 units and start at 282, a
        // single one starts at 418. The text width always leaves room for three, so it is the same
        // on each row.
        const float buttons = controls[f].size() * (kButtonW + kGap) - kGap;
        const float textWidth = kInner - 3 * (kButtonW + kGap);
        Label(page, "Label" + name, At(0, top + 1, {textWidth, 20}), name, 16, kValue,
              ui::TextAnchor::MiddleLeft, true);
        rows_[i].value.Reset(
            Label(page, "Value" + name, At(0, top + 22, {textWidth, 17}), "", 14, kValue));
        rows_[i].detail.Reset(
            Label(page, "Detail" + name, At(0, top + 39, {textWidth, 16}), "", 13, kBad));
        float x = kInner - buttons;
        for (const Control& c : controls[f]) {
            ui::Button* b =
                SmallButton(page, c.id, At(x, top + 10, {kButtonW, 38}), c.color, c.text);
            b->onClick.AddListener(
                [this, act = c.act, what = std::string(c.what)] {
                    // Looked up at each press and not when the panel is built, since the
                    // controller may appear or go away in between.
                    Adloom* adloom = Adloom::Instance.Get();
                    Act(what, adloom ? act(*adloom) : "no mediation controller");
                },
                this);
            x += kButtonW + kGap;
        }
    }
    top += 6;

    top = Heading(page, "PROJECT", top);
    // Two columns of (480 - 16) / 2 = 232 units. Row k goes to column k % 2 and line k / 2, so the
    // third row starts the second line at the left.
    const float half = (kInner - 16) / 2;
    for (int k = 0; i < rows.size() && rows[i].section == ReportSection::Project; ++i, ++k)
        plainRow(i, (k % 2) * (half + 16), top + (k / 2) * kRow, half, 108, 15, kRow);
    // Reserves two lines, enough for the four project rows; a fifth would run into the next
    // heading.
    top += 2 * kRow + 6;

    // With seven mediation rows and three formats, the placements start 633 units down. The footer
    // begins at 814, which leaves room for nine rows of 19 units.
    top = Heading(page, "PLACEMENTS", top);
    for (int k = 0; i < rows.size(); ++i, ++k)
        plainRow(i, 0, top + k * kPlacementRow, kInner, 190, 14, kPlacementRow);
}

// Follows the order of HouseAdRows: first the kHouseInfoRows rows about the controller, then one
// per format. The format rows are then placed by table, not in the order they are listed.
void AdsDebugger::BuildHousePage(GameObject* page, float top) {
    const std::vector<ReportRow> rows = HouseAdRows(ReadAdsDebugReport());
    houseRows_.assign(rows.size(), {});
    size_t i = 0;
    top = Heading(page, "HOUSE-AD CONTROLLER", top);
    for (; i < rows.size() && i < kHouseInfoRows; ++i, top += kRow) {
        Label(page, "HouseLabel" + rows[i].label, At(0, top, {kLabelWidth, kRow}), rows[i].label,
              15, kLabel);
        houseRows_[i].value.Reset(Label(page, "HouseValue" + rows[i].label,
                                        At(kLabelWidth, top, {kInner - kLabelWidth, kRow}), "", 15,
                                        kValue));
    }
    top = Heading(page, "FORMATS", top + 14);

    // The ads that show over the middle of the screen (the native card, the video box, the icon
    // tile at the left edge) would cover their own row's buttons there, so each format has a
    // place on the card clear of where its ad appears, and the full-screen formats, which cover
    // everything, take the rest.
    const std::array<float, kHouseAdFormats.size()> rowTop = [&] {
        std::array<float, kHouseAdFormats.size()> at{};
        // Turns a format into its index in kHouseAdFormats. Each format named below must be in
        // that list: a failed search would give an index one past the end of the array.
        const auto slot = [](AdTypes f) {
            return static_cast<size_t>(
                std::find(kHouseAdFormats.begin(), kHouseAdFormats.end(), f) -
                kHouseAdFormats.begin());
        };
        float y = top;
        // These five stack from 265 in steps of 62, at 265, 327, 389, 451 and 513, and end at 575.
        // A format named neither here nor below would keep the initial 0 and land at the top of
        // the card.
        for (AdTypes f : {AdTypes::ICON, AdTypes::BANNER, AdTypes::INTERSTITIAL,
                          AdTypes::INTERSTITIALVIDEO, AdTypes::VIDEO}) {
            at[slot(f)] = y;
            y += kFormatRow;
        }
        // The last two rows start at 642 and 704 and end at 766, just above the house page's
        // footer, whose top is at 848 - 58 - 20 = 770.
        at[slot(AdTypes::NATIVE)] = kBelowNative;
        at[slot(AdTypes::NATIVEVIDEO)] = kBelowNative + kFormatRow;
        return at;
    }();
    constexpr float kButtonW = 76, kGap = 6;
    const float textWidth = kInner - 2 * (kButtonW + kGap) - 4;
    for (size_t f = 0; f < kHouseAdFormats.size() && i < rows.size(); ++f, ++i) {
        const AdTypes format = kHouseAdFormats[f];
        const std::string id = "DebugHouse" + IdOf(format);
        const float y = rowTop[f];
        Label(page, id + "Name", At(0, y + 1, {textWidth, 20}), rows[i].label, 16, kValue,
              ui::TextAnchor::MiddleLeft, true);
        houseRows_[i].value.Reset(
            Label(page, id + "State", At(0, y + 22, {textWidth, 17}), "", 14, kValue));
        houseRows_[i].detail.Reset(
            Label(page, id + "Outcome", At(0, y + 39, {textWidth, 16}), "", 13, kLabel));
        // Copied into both listeners, which need the text long after this loop has ended. They
        // also capture the index f instead of the format, because the outcome arrays are kept by
        // index.
        const std::string what = Lowered(HouseAdName(format));
        SmallButton(page, id + "Show", At(kInner - 2 * kButtonW - kGap, y + 10, {kButtonW, 38}),
                    theme::kPrimary, "Show")
            ->onClick.AddListener(
                [this, f, what] { HouseAct(f, "Show house " + what, ShowHouseAd); }, this);
        SmallButton(page, id + "Destroy", At(kInner - kButtonW, y + 10, {kButtonW, 38}), kHide,
                    "Destroy")
            ->onClick.AddListener(
                [this, f, what] { HouseAct(f, "Destroy house " + what, DestroyHouseAd); }, this);
    }
    // Fills the gap between the stacked rows, which end at 575, and the native row at 642: the
    // note runs from 584 to 634.
    Label(page, "HouseNote", At(0, kBelowNative - 58, {kInner, 50}),
          "Full-screen ads cover this panel until closed with their own button, which "
          "restarts the interval. The others show over it, clear of their own row.",
          13, kLabel, ui::TextAnchor::MiddleLeft);
}

// The picture is fetched before the action runs, as the action may change it. It is kept only if
// the show still waits for decoding, when SettleHouseAdShow needs it; any other outcome drops the
// reference.
void AdsDebugger::HouseAct(size_t format, const std::string& what, std::string (*act)(AdTypes)) {
    std::shared_ptr<const void> before = HouseAdPicture(kHouseAdFormats[format]);
    houseOutcome_[format] = act(kHouseAdFormats[format]);
    housePending_[format] =
        houseOutcome_[format] == kDecodingPictures ? std::move(before) : nullptr;
    // Kept for each format, because other buttons may have replaced lastAction_ by the time this
    // show settles.
    housePendingWhat_[format] = what;
    // Act refreshes, and Refresh settles pending shows, so a show that is decided quickly can
    // replace this footer text within the same press.
    Act(what, houseOutcome_[format]);
}

// Finishes shows that were still decoding when their button was pressed. It runs from Refresh, so
// with the panel closed the timer does not reach it and a pending outcome waits until the next
// refresh.
void AdsDebugger::SettleHouseShows() {
    for (size_t f = 0; f < kHouseAdFormats.size(); ++f) {
        if (houseOutcome_[f] != kDecodingPictures) continue;
        const auto outcome = SettleHouseAdShow(kHouseAdFormats[f], housePending_[f]);
        // No value means that the show is still undecided; the entry stays as it is and is tried
        // again at the next refresh.
        if (!outcome) continue;
        housePending_[f] = nullptr;
        // The outcome text doubles as the pending flag, so replacing it is what ends the wait for
        // this format.
        houseOutcome_[f] = *outcome;
        lastAction_ = housePendingWhat_[f] + ": " + *outcome;
        // Logs and writes the footer directly instead of through Act, which would call Refresh and
        // so enter this method again.
        engine::Log::Info("AdsDebugger: " + lastAction_);
        if (footer_) footer_->text = "Last: " + lastAction_;
    }
}

void AdsDebugger::ShowTab(Tab tab) {
    // Set before the Refresh at the end, which picks the verdict to show by this field.
    tab_ = tab;
    for (int t = 0; t < kTabCount; ++t) {
        const bool on = t == static_cast<int>(tab);
        if (GameObject* page = pages_[t].Get()) page->SetActive(on);
        if (ui::Image* back = tabBacks_[t].Get()) back->color = on ? theme::kSecondary : kPlainBack;
        if (ui::Text* text = tabTexts_[t].Get()) text->color = on ? theme::kInk : kLabel;
    }
    if (footer_) footer_->GetComponent<ui::UIRect>()->Place(FooterLayout(tab == Tab::HouseAds));
    Refresh();
}

// Records a press in the form "Show interstitial: shown". The log line is written whether or not
// logContents is set, and the refresh shows the effect without waiting for the timer.
void AdsDebugger::Act(const std::string& what, const std::string& outcome) {
    lastAction_ = what + ": " + outcome;
    engine::Log::Info("AdsDebugger: " + lastAction_);
    if (footer_) footer_->text = "Last: " + lastAction_;
    Refresh();
}

void AdsDebugger::EnsureEventSystem() {
    // A panel nobody can press would be no use, and the splash scene has no event system. The
    // one made here belongs to the scene, so it is gone before the next scene makes its own.
    if (ui::EventSystem::current()) return;
    GameObject::Create("AdsDebuggerEvents")->AddComponent<ui::EventSystem>();
}

void AdsDebugger::Open() {
    if (!panel_) return;
    EnsureEventSystem();
    // Read before the panel is activated, so opening a panel that is already open refreshes it but
    // does not log its contents a second time.
    const bool wasOpen = panel_->activeSelf();
    panel_->SetActive(true);
    Refresh();
    if (!wasOpen && logContents) {
        engine::Log::Info("AdsDebugger: opened");
        // Logs every line, whatever was logged before, and so sets the baseline for the later
        // calls that log changes only. The Refresh above has to come first, because it fills
        // lines_.
        LogChanges(true);
        nextLog_ = engine::Time::realtimeSinceStartup() + kLogSeconds;
    }
}

void AdsDebugger::Close() {
    if (panel_) panel_->SetActive(false);
}

void AdsDebugger::Toggle() {
    IsOpen() ? Close() : Open();
}

bool AdsDebugger::IsOpen() const {
    return panel_ && panel_->activeSelf();
}

void AdsDebugger::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F9)) Toggle();
    if (!IsOpen()) return;
    // Repeated on every frame while open, since a scene change can take the event system away and
    // leave the persistent panel without input.
    EnsureEventSystem();
    // Real time, so that the panel keeps updating when the game's own clock is paused or slowed.
    const double now = engine::Time::realtimeSinceStartup();
    if (now >= nextRefresh_) {
        Refresh();
        // Counted from now and not from the time it was due, so a long closed spell leads to one
        // refresh instead of a burst to catch up.
        nextRefresh_ = now + kRefreshSeconds;
    }
    // Has a timer of its own and logs the lines of the latest Refresh, which may be slightly older
    // than this frame.
    if (logContents && now >= nextLog_) {
        LogChanges(false);
        nextLog_ = now + kLogSeconds;
    }
}

// Pending shows are settled first, so that their final outcome is in the rows built below. Both
// pages are filled though only one is visible, because lines_ covers them both, and all of it
// comes from a single report.
void AdsDebugger::Refresh() {
    SettleHouseShows();
    const AdsDebugReport report = ReadAdsDebugReport();
    const AdsVerdict verdict = Diagnose(report);
    const AdsVerdict house = DiagnoseHouseAds(report);
    lines_.clear();
    lines_.push_back("Status: " + verdict.text);
    // Only the banner at the top follows the open tab; the log lines carry both verdicts.
    const AdsVerdict& shown = tab_ == Tab::HouseAds ? house : verdict;
    if (verdictText_) verdictText_->text = shown.text;
    if (verdictBack_) verdictBack_->color = ToneBack(shown.tone);
    // Writes each row twice, as a log line and into its widgets. With the prefix "House ", the row
    // "Controller" with the value "missing" becomes "House controller: missing"; a detail follows
    // in brackets.
    const auto show = [this](const std::vector<ReportRow>& rows, std::vector<RowView>& views,
                             const std::string& prefix) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const ReportRow& row = rows[i];
            // The house page repeats the mediation's interval, which the lines already have.
            if (prefix.empty() || row.label != "Interval")
                lines_.push_back(prefix + (prefix.empty() ? row.label : Lowered(row.label)) + ": " +
                                 row.value + (row.detail.empty() ? "" : " (" + row.detail + ")"));
            // The line has been added by now, so a row without a widget is still logged.
            if (i >= views.size()) continue;
            if (ui::Text* value = views[i].value.Get()) {
                value->text = row.value;
                value->color = ToneColor(row.tone);
            }
            if (ui::Text* detail = views[i].detail.Get()) detail->text = row.detail;
        }
    };
    show(ReportRows(report), rows_, "");
    // Lines go in the same order on every refresh, as LogChanges compares them by position.
    lines_.push_back("House status: " + house.text);
    // What the last press on a format's row did stays under its state.
    std::vector<ReportRow> houseRows = HouseAdRows(report);
    // HouseAdRows returns its info rows and then one row per format, so this index is always
    // within the rows. Set before `show`, the outcome reaches the log line as well as the label.
    for (size_t f = 0; f < houseOutcome_.size(); ++f)
        houseRows[kHouseInfoRows + f].detail = houseOutcome_[f];
    show(houseRows, houseRows_, "House ");
    for (size_t f = 0; f < houseOutcome_.size(); ++f) {
        const std::string& said = houseOutcome_[f];
        // The colour depends on how the outcome text begins, so a refusal must start with "not "
        // or "no " to turn amber. The space counts: a text starting with "none" keeps the normal
        // colour.
        const bool refused = said.starts_with("not ") || said.starts_with("no ");
        if (kHouseInfoRows + f >= houseRows_.size()) break;
        if (ui::Text* detail = houseRows_[kHouseInfoRows + f].detail.Get())
            detail->color = refused ? kWarn : kLabel;
    }
}

// Compares by position with the lines logged last, and also logs those beyond the old length. A
// running interval counts as a change whenever its whole seconds differ, as from "12 s left" to
// "11 s left".
void AdsDebugger::LogChanges(bool everything) {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (everything || i >= logged_.size() || logged_[i] != lines_[i])
            engine::Log::Info("AdsDebugger: " + lines_[i]);
    logged_ = lines_;
}

}  // namespace screens
