#pragma once
// The ads debugger of TESTING builds: a panel over the screens that shows, live, why an ad does
// or does not show (the mediation start, the key's length, consent and region, each format's
// state and last error, the interstitial interval, the project's switches and placements, the
// rotation counter), and loads and shows each format through the mediation controller. A second
// page does the same for the house ads: the controller's state, each of the seven formats ready,
// not ready or showing, and shows and destroys each through the house-ad controller.
//
// F9 opens and closes it in a window. It lies over the screens and under the ads it shows, the
// consent dialog and the alerts, so what it triggers appears as it would in the game and a
// dialog it waits for can still be answered.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/ads_debug_report.h"
#include "game/screens/house_ads_debug.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/graphics.h"
#include "platform/ui/sorting_order.h"

namespace screens {

class AdsDebugger : public engine::Behaviour {
  public:
    static constexpr int kSortingOrder = engine::ui::SortingOrder::kBannerAds - 10;
    // Seconds of real time: the consent dialog all but stops game time.
    static constexpr double kRefreshSeconds = 0.25;
    static constexpr double kLogSeconds = 1.0;

    static inline engine::Ref<AdsDebugger> Instance;

    // Puts the debugger on a persistent object of its own, closed, when the kit settings'
    // stage is TESTING; nullptr (and nothing made) otherwise. A second call gives the first.
    static AdsDebugger* Install();

    // Write the contents to the log: every line when the panel opens, then once a second the
    // lines that changed.
    bool logContents = false;

    enum class Tab { Mediation, HouseAds };

    void Open();
    void Close();
    void Toggle();
    bool IsOpen() const;
    // Reads the run again and updates the panel.
    void Refresh();
    // The page on the card; the mediation's when it opens the first time.
    void ShowTab(Tab tab);
    Tab CurrentTab() const { return tab_; }
    // What the panel shows on both pages, one line per row: the verdict first ("Status: ..."),
    // then "label: value", with a format's last error in brackets; then the house ads' verdict
    // ("House status: ...") and their rows ("House interstitial: ready"), with what the last
    // press on the format's row did in brackets.
    const std::vector<std::string>& Lines() const { return lines_; }
    // The outcome of the last button pressed, as the panel's footer shows it.
    const std::string& LastAction() const { return lastAction_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct RowView {
        engine::Ref<engine::ui::Text> value;
        engine::Ref<engine::ui::Text> detail;  // formats only
    };

    static constexpr int kTabCount = 2;

    void Build();
    void BuildMediationPage(engine::GameObject* page, float top);
    void BuildHousePage(engine::GameObject* page, float top);
    void EnsureEventSystem();
    void Act(const std::string& what, const std::string& outcome);
    // `format` is a position in kHouseAdFormats.
    void HouseAct(size_t format, const std::string& what,
                  std::string (*act)(Quillmark::Shared::AdTypes));
    // Gives the shows that were decoding their pictures their outcome once it is known.
    void SettleHouseShows();
    void LogChanges(bool everything);

    engine::Ref<engine::GameObject> panel_;
    std::array<engine::Ref<engine::GameObject>, kTabCount> pages_;
    std::array<engine::Ref<engine::ui::Image>, kTabCount> tabBacks_;
    std::array<engine::Ref<engine::ui::Text>, kTabCount> tabTexts_;
    Tab tab_ = Tab::Mediation;
    engine::Ref<engine::ui::Image> verdictBack_;
    engine::Ref<engine::ui::Text> verdictText_;
    engine::Ref<engine::ui::Text> footer_;
    std::vector<RowView> rows_;
    std::vector<RowView> houseRows_;
    std::array<std::string, kHouseAdFormats.size()> houseOutcome_;
    // A show still decoding: the format's picture from before it, and what the press was.
    std::array<std::shared_ptr<const void>, kHouseAdFormats.size()> housePending_;
    std::array<std::string, kHouseAdFormats.size()> housePendingWhat_;
    std::vector<std::string> lines_;
    std::vector<std::string> logged_;  // the lines as last written to the log
    std::string lastAction_;
    double nextRefresh_ = 0;
    double nextLog_ = 0;
};

}  // namespace screens
