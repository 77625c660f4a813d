/*
 * Gathers the live state of the ad controllers, the ad SDK, the settings and the save into one
 * plain snapshot, and turns that snapshot into verdicts and rows of text. ReadAdsDebugReport is
 * the step that touches live objects; the verdict and row functions work from the snapshot they
 * are given, so what they build from one snapshot agrees. Rows keep their number and order
 * whatever the state, because a view fills its widgets from later reports by index. The checks run
 * in a chosen order and the first match gives the answer, so moving one changes what is reported.
 */
#include "game/screens/ads_debug_report.h"

#include <cmath>

#include "game/screens/house_ads_debug.h"
#include "houseads/orvo_ads.h"
#include "kit/save/save_data.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/shared_utils.h"
#include "mediation/adloom.h"
#include "mediation/al_privacy_consent.h"
#include "mediation/al_settings.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/preference_store.h"

namespace screens {
namespace {

using Quillmark::Adloom::Adloom;
using Quillmark::Adloom::AL_PrivacyConsent;
using Quillmark::Adloom::ALSettings;
using Quillmark::Adloom::EEARegionStatus;
using Quillmark::Lumora::Settings::LumoSettings;
using Quillmark::Shared::EnumMembers;
using Quillmark::Shared::PlacementNames;
using Quillmark::Shared::Platforms;
using State = services::AdFormatStatus::State;

std::string YesNo(bool value) {
    return value ? "yes" : "no";
}

std::string OnOff(bool value) {
    return value ? "on" : "off";
}

// Rounds up, so a wait with any time left never reads as "0 s": 0.2 gives "1 s" and 12.0 gives "12
// s".
std::string Seconds(double seconds) {
    return std::to_string(static_cast<long>(std::ceil(seconds))) + " s";
}

// The plural is formed by adding "s" alone, so `one` must be a noun that allows it: 0 gives "0
// loads", 1 gives "1 load".
std::string Count(int n, const char* one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

// What the controller is doing, from its first step to the end of its start.
ReportRow ControllerRow(const AdsDebugReport& r) {
    // Warn is the default because the waiting branches set only the text; the branches where the
    // start has ended set their own tone. A finished start is tested ahead of the steps, since the
    // flags of those steps can still be set by then.
    ReportRow row{ReportSection::Mediation, "Controller", "", Tone::Warn};
    if (!r.controller) {
        row.value = "missing";
        row.tone = Tone::Bad;
    } else if (r.initialized) {
        row.value = "initialised";
        row.tone = Tone::Good;
    } else if (!r.privacyStarted) {
        row.value = "waiting for the project record";
    } else if (!r.regionChecked) {
        row.value = "checking the region";
    } else if (r.consentShown) {
        row.value = "waiting for consent";
    } else if (r.starting) {
        row.value = "fetching the mediation ids";
    } else {
        // Reached when the region is known, no dialog is up and nothing is running, yet the
        // controller is not initialised: the start has ended without success. An empty key is the
        // one cause the snapshot can name.
        row.value = r.keyLength == 0 ? "aborted: no key" : "not initialised";
        row.tone = Tone::Bad;
    }
    return row;
}

// Joins two facts that can differ: the stored answer and what the running SDK was told. A stored
// grant with an SDK started without consent reads "1 given, SDK told no".
ReportRow ConsentRow(const AdsDebugReport& r) {
    ReportRow row{ReportSection::Mediation, "Consent", "not stored", Tone::Plain};
    if (r.consentStored) {
        switch (*r.consentStored) {
            case AL_PrivacyConsent::kConsentGranted:
                row.value = "1 given";
                row.tone = Tone::Good;
                break;
            case AL_PrivacyConsent::kConsentRefused:
                row.value = "0 refused";
                row.tone = Tone::Warn;
                break;
            case AL_PrivacyConsent::kNotAsked:
                row.value = "2 not asked yet";
                row.tone = Tone::Warn;
                break;
            // The preference is a bare integer, so a value that matches none of the three
            // constants is printed as it stands instead of being taken for an answer.
            default:
                row.value = std::to_string(*r.consentStored) + " (unknown)";
                row.tone = Tone::Bad;
                break;
        }
    }
    // What the SDK was told counts once it runs: a later answer waits for the next start.
    if (r.sdk.initialized) row.value += r.sdk.consent ? ", SDK told yes" : ", SDK told no";
    return row;
}

// The format is used directly as an index into the SDK status, so it must lie below
// kAdFormatCount. With no SDK service the row is still built, from the default status, which keeps
// the row count fixed.
ReportRow FormatRow(const AdsDebugReport& r, services::AdFormat format) {
    const services::AdFormatStatus& s = r.sdk.formats[static_cast<int>(format)];
    ReportRow row{ReportSection::Formats, FormatName(format), "", Tone::Plain};
    switch (s.state) {
        case State::Idle:
            row.value = "not loaded";
            break;
        case State::Loading:
            row.value = "loading";
            row.tone = Tone::Warn;
            break;
        case State::Loaded:
            row.value = "loaded";
            row.tone = Tone::Good;
            break;
        case State::Showing:
            row.value = "showing";
            row.tone = Tone::Good;
            break;
        case State::Failed:
            row.value = "failed";
            row.tone = Tone::Bad;
            break;
    }
    row.value += ", " + Count(s.loads, "load") + ", " + Count(s.shows, "show");
    // The error is shown whatever the state is, so it can stand beside "loading" or "loaded" for
    // as long as the SDK status still holds it.
    if (!s.lastError.empty()) row.detail = "last error: " + s.lastError;
    return row;
}

// The section is a parameter because both pages carry this row. The timer switch is tested first:
// with the timer off, any seconds left in the report are ignored.
ReportRow IntervalRow(const AdsDebugReport& r, ReportSection section) {
    if (!r.timerEnabled) return {section, "Interval", "off", Tone::Plain};
    if (!r.controller) return {section, "Interval", "no controller", Tone::Plain};
    if (r.intervalLeft > 0)
        return {section, "Interval", Seconds(r.intervalLeft) + " left", Tone::Warn};
    return {section, "Interval", "passed", Tone::Good};
}

// The order of the tests decides what is said when several flags are set. A format on the screen
// reads as showing even if the settings have it off, and a ready ad is reported before a waiting
// request. The last branches go from the widest cause to the narrowest: no catalogue, nothing of
// this format in it, then simply not ready.
ReportRow HouseFormatRow(const AdsDebugReport& r, const HouseAdStatus& f) {
    ReportRow row{ReportSection::HouseAds, HouseAdName(f.format), "", Tone::Plain};
    if (!r.houseController) {
        row.value = "no controller";
    } else if (f.views > 0) {
        // The number of views appears only above one: a single view gives "showing, next ready",
        // three give "showing 3 views, next ready".
        row.value = "showing" + (f.views > 1 ? " " + std::to_string(f.views) + " views" : "") +
                    (f.ready ? ", next ready" : ", next not ready");
        row.tone = Tone::Good;
    } else if (!f.enabled) {
        row.value = "off in the settings";
        row.tone = Tone::Warn;
    } else if (f.ready) {
        row.value = "ready";
        row.tone = Tone::Good;
    } else if (f.waiting) {
        row.value = "not ready, shows when one is";
        row.tone = Tone::Warn;
    } else if (!r.houseAds) {
        // The tone stays Plain, since the cause lies with the controller, whose own row in
        // HouseAdRows is already coloured Warn or Bad in this state.
        row.value = "not ready, no catalogue";
    } else if (!f.inCatalogue) {
        row.value = "not ready, none in the catalogue";
        row.tone = Tone::Bad;
    } else {
        row.value = "not ready";
        row.tone = Tone::Warn;
    }
    return row;
}

}  // namespace

std::string FormatName(services::AdFormat format) {
    switch (format) {
        case services::AdFormat::Banner:
            return "Banner";
        case services::AdFormat::Interstitial:
            return "Interstitial";
        case services::AdFormat::RewardedVideo:
            return "Rewarded video";
    }
    // Reached only by a value outside the enumerators. The number keeps such a label distinct, as
    // row labels have to be unique.
    return "Format " + std::to_string(static_cast<int>(format));
}

// Each source may be absent, and its fields then keep their defaults, so a report can be read at
// any point of the start-up. The result holds copies and no pointers to live objects.
AdsDebugReport ReadAdsDebugReport() {
    AdsDebugReport r;
    if (Adloom* adloom = Adloom::Instance.Get()) {
        r.controller = true;
        r.initialized = adloom->IsInitialized;
        r.starting = adloom->MediationStarting();
        r.houseAds = adloom->IsCrossPromoInitialized();
        r.intervalLeft = adloom->IntervalLeft();
        if (auto* privacy = adloom->gameObject()->GetComponent<AL_PrivacyConsent>()) {
            r.privacyStarted = true;
            r.regionChecked = privacy->RegionChecked();
            r.region = privacy->Region;
            r.consentShown = privacy->ConsentDialogue && privacy->ConsentDialogue->activeSelf();
        }
    }
    // The optional stays empty without the key, which lets ConsentRow tell "not stored" from a
    // stored 0, the value it prints as refused.
    if (data::PreferenceStore::HasKey(AL_PrivacyConsent::kConsentKey))
        r.consentStored = data::PreferenceStore::GetInt(AL_PrivacyConsent::kConsentKey);

    const ALSettings& al = ALSettings::Instance();
    r.platform = al.Platform;
    // The key the controller picks for this platform (Amazon and UDP builds use Google's).
    r.keyLength = (r.platform == Platforms::Apple ? al.MEDKEY_Apple : al.MEDKEY_Google).size();
    r.timerEnabled = al.EnableTimer;
    // A null result means that the SDK service does not exist yet; sdkPresent records this, so
    // that the SDK row can say "not created" instead of describing default values.
    if (auto* sdk = engine::Engine::Current().services().Find<services::AdSdk>()) {
        r.sdkPresent = true;
        r.sdk = sdk->Status();
    }

    const LumoSettings& kit = LumoSettings::Instance();
    r.advertisements = kit.EnableAdvertisements;
    r.crossPromo = kit.EnableCrossPromo;
    // Without a save, removeAds stays false and the counter stays 0. saveLoaded tells these
    // defaults from real values, and ReportRows prints "no save yet" for both.
    if (const auto save = Quillmark::Lumora::Generic::SaveData::Instance.get()) {
        r.saveLoaded = true;
        r.removeAds = save->RemoveAds;
        r.rotationCounter = save->OrvoAdsConditionalCounter;
    }
    if (Quillmark::OrvoAds::OrvoAds* orvo = FindHouseAds()) {
        r.houseController = true;
        r.houseFetching = orvo->IsFetching();
        r.houseProjects = orvo->adData.size();
    }
    r.houseOrientation = Quillmark::Shared::SharedUtils::GameOrientation;
    // This runs even when no house controller was found, so ReadHouseAd has to accept a null
    // controller. Entry i belongs to kHouseAdFormats[i], an order that the debugger's buttons and
    // outcome texts rely on.
    for (size_t i = 0; i < kHouseAdFormats.size(); ++i)
        r.house[i] = ReadHouseAd(FindHouseAds(), kHouseAdFormats[i]);
    // Walks the enum's names rather than the settings' list, so a placement that nobody defined
    // still gets an entry, and a row reading "not defined".
    for (const auto& member : EnumMembers<PlacementNames>()) {
        AdsDebugReport::Placement p{.name = member.value};
        // The facade's own look-up, so the table shows what ShowAds would find.
        if (const auto found = LumoSettings::GetPlacementByName(member.value)) {
            p.defined = true;
            p.type = found->PlacementType;
            p.use = found->Use;
        }
        r.placements.push_back(p);
    }
    return r;
}

// The first match wins, so lasting causes come before the passing states of the start-up: with ads
// bought off and the region still unchecked, the verdict names the purchase and not the wait.
AdsVerdict Diagnose(const AdsDebugReport& r) {
    if (!r.controller) return {Tone::Bad, "No mediation controller: Coinwright is missing"};
    if (!r.advertisements)
        return {Tone::Bad, "Ads are turned off for this project (EnableAdvertisements)"};
    if (r.removeAds) return {Tone::Bad, "The player bought ad removal (RemoveAds)"};
    if (!r.privacyStarted)
        return {Tone::Warn, "Mediation not started: no project record from the server yet"};
    if (!r.regionChecked) return {Tone::Warn, "Mediation waits for the region check"};
    if (r.consentShown) return {Tone::Warn, "Mediation waits for the consent dialog's answer"};
    if (r.starting) return {Tone::Warn, "Mediation is starting: fetching the mediation ids"};
    // No step is waiting or running by this point, so a controller that is not initialised has
    // stopped, and the tone is Bad instead of Warn.
    if (!r.initialized) {
        if (r.keyLength == 0)
            return {Tone::Bad, "Mediation key for " + Quillmark::Shared::ToString(r.platform) +
                                   " is empty: initialisation aborted"};
        return {Tone::Bad, "Mediation is not initialised"};
    }
    if (!r.sdk.initialized) return {Tone::Bad, "The ad SDK is not initialised"};
    // The seconds are in the interval's row: the verdict changes only when the state does.
    if (r.timerEnabled && r.intervalLeft > 0)
        return {Tone::Good, "Mediation ready; interstitial interval running"};
    return {Tone::Good, "Mediation ready"};
}

// Sections must stay in one piece and in this order: mediation, formats, project, placements. The
// debugger's page builder walks the rows once with a single index and moves on when the section
// changes.
std::vector<ReportRow> ReportRows(const AdsDebugReport& r) {
    std::vector<ReportRow> rows;
    using enum ReportSection;
    rows.push_back(ControllerRow(r));
    if (!r.sdkPresent) {
        rows.push_back({Mediation, "SDK", "not created", Tone::Plain});
    } else {
        rows.push_back({Mediation, "SDK",
                        std::string(r.sdk.initialized ? "initialised" : "not initialised") +
                            (r.sdk.validated ? ", validated" : ", not validated") +
                            (r.sdk.paused ? ", paused" : ""),
                        r.sdk.initialized ? Tone::Good : Tone::Warn});
    }
    rows.push_back({Mediation, "Key",
                    r.keyLength == 0 ? "none" : Count(static_cast<int>(r.keyLength), "character"),
                    r.keyLength == 0 ? Tone::Bad : Tone::Good});
    rows.push_back(ConsentRow(r));
    rows.push_back({Mediation, "Region",
                    r.regionChecked ? Quillmark::Adloom::ToString(r.region) : "not checked yet",
                    Tone::Plain});
    rows.push_back(IntervalRow(r, Mediation));
    // Plain and not Bad when missing, because Diagnose does not count house ads against the
    // mediation either.
    rows.push_back({Mediation, "House ads", r.houseAds ? "initialised" : "not initialised",
                    r.houseAds ? Tone::Good : Tone::Plain});

    // The cast needs the AdFormat values to run from 0 to kAdFormatCount - 1 without gaps.
    for (int f = 0; f < services::kAdFormatCount; ++f)
        rows.push_back(FormatRow(r, static_cast<services::AdFormat>(f)));

    rows.push_back({Project, "Ads enabled", OnOff(r.advertisements),
                    r.advertisements ? Tone::Good : Tone::Bad});
    rows.push_back({Project, "Cross-promo", OnOff(r.crossPromo), Tone::Plain});
    // Both branches push the same two labels, so the placement rows after them keep their index
    // when the save arrives.
    if (!r.saveLoaded) {
        rows.push_back({Project, "Remove ads", "no save yet", Tone::Plain});
        rows.push_back({Project, "Rotation", "no save yet", Tone::Plain});
    } else {
        rows.push_back(
            {Project, "Remove ads", YesNo(r.removeAds), r.removeAds ? Tone::Bad : Tone::Plain});
        // A "Both" placement goes the house way when the counter is a multiple of 5.
        rows.push_back({Project, "Rotation",
                        std::to_string(r.rotationCounter) +
                            (r.rotationCounter % 5 == 0 ? ", next house" : ", next network"),
                        Tone::Plain});
    }

    for (const auto& p : r.placements) {
        ReportRow row{Placements, Quillmark::Shared::ToString(p.name), "not defined", Tone::Bad};
        if (p.defined) {
            row.value = Quillmark::Shared::ToString(p.type) + (p.use ? ", on" : ", off");
            row.tone = p.use ? Tone::Plain : Tone::Warn;
        }
        rows.push_back(row);
    }
    return rows;
}

// A running fetch is tested before houseAds, because the controller may not count as initialised
// until the catalogue is there; the other way round, a normal wait would read as a failure.
AdsVerdict DiagnoseHouseAds(const AdsDebugReport& r) {
    if (!r.controller) return {Tone::Bad, "No mediation controller: Coinwright is missing"};
    if (!r.houseController) return {Tone::Warn, "No house-ad controller: mediation starts it"};
    if (r.houseFetching) return {Tone::Warn, "House ads are fetching the catalogue"};
    if (!r.houseAds) return {Tone::Bad, "House ads not initialised: no catalogue, see the log"};
    int ready = 0, showing = 0;
    for (const HouseAdStatus& f : r.house) {
        // The bools add up as 0 or 1, so both sums count formats and not views: a format with
        // three views adds one to `showing`. A format that shows while its next ad is ready counts
        // in both.
        ready += f.ready;
        showing += f.views > 0;
    }
    return {Tone::Good, "House ads: " + std::to_string(ready) + " of " +
                            std::to_string(r.house.size()) + " formats ready" +
                            (showing ? ", " + std::to_string(showing) + " showing" : "")};
}

// The rows pushed ahead of the formats must number exactly kHouseInfoRows, since the debugger
// finds format f at kHouseInfoRows + f. Another row about the controller means raising that
// constant too.
std::vector<ReportRow> HouseAdRows(const AdsDebugReport& r) {
    using enum ReportSection;
    std::vector<ReportRow> rows;
    // Starts as the worst case; "not initialised" below changes the text alone and so keeps the
    // Bad tone.
    ReportRow controller{HouseAds, "Controller", "missing", Tone::Bad};
    if (r.houseController) {
        if (r.houseFetching) {
            controller.value = "fetching the catalogue";
            controller.tone = Tone::Warn;
        } else if (!r.houseAds) {
            controller.value = "not initialised";
        } else {
            controller.value =
                "initialised, " + Count(static_cast<int>(r.houseProjects), "promoted game");
            controller.tone = Tone::Good;
        }
    }
    rows.push_back(controller);
    // The interstitials wait for the mediation controller's interval like its own.
    rows.push_back(IntervalRow(r, HouseAds));
    rows.push_back(
        {HouseAds, "Templates", Quillmark::Shared::ToString(r.houseOrientation), Tone::Plain});
    for (const HouseAdStatus& f : r.house) rows.push_back(HouseFormatRow(r, f));
    return rows;
}

}  // namespace screens
