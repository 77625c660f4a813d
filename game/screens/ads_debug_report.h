#pragma once
// What the ads debugger shows: a snapshot of the mediation state read from the live run, the
// verdict that says why no ad shows, and the rows that the panel draws and the log prints.
// Keys are only ever measured, never copied into the snapshot.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/screens/house_ads_debug.h"
#include "kit/shared/enums.h"
#include "mediation/region_replies.h"
#include "platform/services/ad_sdk.h"

namespace screens {

struct AdsDebugReport {
    // The mediation controller and its start, in the order the start-up meets them.
    bool controller = false;      // Adloom::Instance is there
    bool privacyStarted = false;  // Initialize ran: the consent component is attached
    bool regionChecked = false;
    Quillmark::Adloom::EEARegionStatus region = Quillmark::Adloom::EEARegionStatus::Unknown;
    bool consentShown = false;         // the consent dialog is up
    std::optional<int> consentStored;  // the "ConsentGiven" preference; none when absent
    bool starting = false;             // the mediation-id exchange or the SDK start is running
    bool initialized = false;          // Adloom::IsInitialized
    bool houseAds = false;             // the house-ad controller is initialised
    Quillmark::Shared::Platforms platform = Quillmark::Shared::Platforms::Google;
    size_t keyLength = 0;  // the mediation key of the build's platform in the settings
    bool timerEnabled = true;
    double intervalLeft = 0;  // seconds of real time until interstitials are allowed
    bool sdkPresent = false;  // the ad SDK service has been made
    services::AdSdkStatus sdk;

    // The project's switches, the player's purchase and the rotation.
    bool advertisements = false;  // LumoSettings::EnableAdvertisements
    bool crossPromo = false;      // LumoSettings::EnableCrossPromo
    bool saveLoaded = false;
    bool removeAds = false;       // SaveData::RemoveAds
    int32_t rotationCounter = 0;  // SaveData::OrvoAdsConditionalCounter

    struct Placement {
        Quillmark::Shared::PlacementNames name = Quillmark::Shared::PlacementNames::MainMenu;
        bool defined = false;
        Quillmark::Shared::PlacementTypes type = Quillmark::Shared::PlacementTypes::Network;
        bool use = false;
    };
    std::vector<Placement> placements;  // one per placement name, in declaration order

    // The house-ad controller on the mediation controller's object, and each of its formats.
    bool houseController = false;
    bool houseFetching = false;
    size_t houseProjects = 0;  // promoted games in the catalogue
    // In kHouseAdFormats order, each naming its format from the start.
    std::array<HouseAdStatus, kHouseAdFormats.size()> house = [] {
        std::array<HouseAdStatus, kHouseAdFormats.size()> formats{};
        for (size_t i = 0; i < formats.size(); ++i) formats[i].format = kHouseAdFormats[i];
        return formats;
    }();
    Quillmark::Shared::Orientation houseOrientation = Quillmark::Shared::Orientation::Portrait;
};

// Reads the live run. Never makes a service or a settings record that is not there yet beyond
// what the game itself loads on first use.
AdsDebugReport ReadAdsDebugReport();

enum class Tone { Plain, Good, Warn, Bad };

struct AdsVerdict {
    Tone tone = Tone::Plain;
    std::string text;
};
// The first thing that keeps ads from showing, in the order the start-up and the placement
// facade meet them; a "ready" verdict when nothing does.
AdsVerdict Diagnose(const AdsDebugReport& report);

// Why no house ad shows, or how many formats are ready.
AdsVerdict DiagnoseHouseAds(const AdsDebugReport& report);

enum class ReportSection { Mediation, Formats, Project, Placements, HouseAds };

struct ReportRow {
    ReportRow() = default;
    ReportRow(ReportSection section, std::string label, std::string value, Tone tone,
              std::string detail = {})
        : section(section),
          label(std::move(label)),
          value(std::move(value)),
          tone(tone),
          detail(std::move(detail)) {}

    ReportSection section = ReportSection::Mediation;
    std::string label;  // unique across the rows
    std::string value;
    Tone tone = Tone::Plain;
    std::string detail;  // a format's last error; empty when there is none
};
// The same labels in the same order for every report, so a view can keep one widget per row.
std::vector<ReportRow> ReportRows(const AdsDebugReport& report);
// The house-ad rows, likewise: kHouseInfoRows about the controller (its state, the interval,
// the templates' orientation), then one per format in kHouseAdFormats order, labelled with
// HouseAdName.
inline constexpr size_t kHouseInfoRows = 3;
std::vector<ReportRow> HouseAdRows(const AdsDebugReport& report);

// "Interstitial" and the like, for the buttons and rows.
std::string FormatName(services::AdFormat format);

}  // namespace screens
