/*
 * Decides whether a placement gets an ad and of which kind, and leaves the showing to the Adloom
 * controller. ShowAds looks up the placement, applies the project and placement switches, and
 * picks the network, house or rotating path by type. Each of those paths then checks the player's
 * RemoveAds flag and, through Gate, the controller. A house request with no house ad to show falls
 * back to a network interstitial. RemoveAds and the rotation counter are kept in the progress
 * record and saved after each change made here.
 */
#include "mediation/ads_manager.h"

#include <algorithm>
#include <string>

#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/shared_utils.h"
#include "mediation/adloom.h"

namespace Quillmark::Adloom {
namespace {

using Lumora::Generic::Lumo_SaveSystem;
using Lumora::Generic::SaveData;
using Lumora::Settings::LumoSettings;
using Shared::PlacementNames;
using Shared::PlacementTypes;
using Shared::SharedUtils;

constexpr const char* kNotAvailable = "Adloom Instance Not Available !";
constexpr const char* kNotInitialized = "Adloom Instance Not Initialized !";

// The rotation sends one request in every six the house way; the counter runs 0..6, then 1..6.
constexpr int32_t kHouseTurnEvery = 5;
constexpr int32_t kCounterWrapsAfter = 6;

std::string NameOf(PlacementNames placementName) {
    return Shared::ToString(placementName);
}

// A paying player must never see an ad, so without a progress record to ask (the game is not
// initialised yet) ads count as removed.
bool AdsRemoved() {
    const auto& record = SaveData::Instance.get();
    if (!record) {
        SharedUtils::ShowWarning_Lumo("No progress record yet; no ad is shown.");
        return true;
    }
    return record->RemoveAds;
}

// The mediation gate: the live, initialised controller, or nullptr after the gate's warning.
Adloom* Gate() {
    // The second check does more than look: for a controller that has not started it calls
    // Initialize. Passing the gate is therefore not free of side effects.
    if (!AdsManager::IsALAvailable() || !AdsManager::IsALInitialized()) return nullptr;
    return Adloom::Instance.Get();
}

}  // namespace

bool AdsManager::IsALAvailable() {
    if (Adloom::Instance) return true;
    SharedUtils::ShowWarning_Lumo(kNotAvailable);
    return false;
}

bool AdsManager::IsALInitialized() {
    Adloom* adloom = Adloom::Instance.Get();
    if (!adloom) {
        SharedUtils::ShowWarning_Lumo(kNotAvailable);
        return false;
    }
    if (adloom->IsInitialized) return true;
    SharedUtils::ShowWarning_Lumo(kNotInitialized);
    // The request that finds the controller uninitialised is lost, but it sets up consent if that
    // has not been done yet. Repeats are harmless, since Initialize returns when the consent
    // component is already there.
    adloom->Initialize();
    return false;
}

// The result tells whether the placement is defined, not whether an ad appeared: switched-off ads,
// an unknown type and a refused show all return true. Only a missing placement gives false.
bool AdsManager::ShowAds(PlacementNames placementName) {
    const auto placement = LumoSettings::GetPlacementByName(placementName);
    if (!placement) {
        SharedUtils::ShowWarning_Lumo("Placement not defined for " + NameOf(placementName) +
                                      " in LumoSettings !");
        return false;
    }
    if (!LumoSettings::IsAdvertisementsEnabled()) {
        SharedUtils::ShowWarning_Lumo("Ads are turned off for this Project !");
        return true;
    }
    if (!placement->Use) {
        SharedUtils::ShowMessage_Lumo("Ads are turned off for this Placement !");
        return true;
    }
    switch (placement->PlacementType) {
        case PlacementTypes::Both:
            ShowHouseAdvertisementConditional(placement->PlacementName);
            break;
        case PlacementTypes::CrossPromo:
            ShowHouseAdvertisement(placement->PlacementName);
            break;
        case PlacementTypes::Network:
            ShowAdvertisement(placement->PlacementName);
            break;
        default:
            // The settings accept any number for the type; one that names no path shows nothing.
            SharedUtils::ShowWarning_Lumo("Placement " + NameOf(placementName) +
                                          " has an unknown placement type " +
                                          Shared::ToString(placement->PlacementType) + " !");
            break;
    }
    return true;
}

void AdsManager::ShowAdvertisement(PlacementNames placementName) {
    // Asked before the gate, so that a request from a player without ads does not set up the
    // controller.
    if (AdsRemoved()) return;
    Adloom* adloom = Gate();
    if (!adloom) return;
    SharedUtils::ShowMessage_Lumo("Show Advertisement Called ----------> Placement Name : " +
                                  NameOf(placementName));
    adloom->ShowInterstitial();
}

void AdsManager::ShowHouseAdvertisement(PlacementNames placementName) {
    // With cross promotion off this path shows nothing at all, whereas the rotating path turns to
    // network ads.
    if (AdsRemoved() || !LumoSettings::IsCrossPromoEnabled()) return;
    Adloom* adloom = Gate();
    if (!adloom) return;
    // The house video is preferred and the plain house interstitial comes second. The banner is
    // hidden only after one of them was really shown, so a failed attempt leaves it on screen.
    if (adloom->ShowCrosspromoInterstitialVideo()) {
        HideBanner();
        SharedUtils::ShowMessage_Lumo(
            "Show CrossPromo Interstitial Video Called ----------> Placement Name : " +
            NameOf(placementName));
    } else if (adloom->ShowCrosspromoInterstitial()) {
        HideBanner();
        SharedUtils::ShowMessage_Lumo(
            "Show CrossPromo Interstitial Called ----------> Placement Name : " +
            NameOf(placementName));
    } else {
        // The fallback is held to the same interval, so when the house ads were refused for coming
        // too early, the network ad normally is too.
        ShowAdvertisement(placementName);
    }
}

void AdsManager::ShowHouseAdvertisementConditional(PlacementNames placementName) {
    if (AdsRemoved()) return;
    if (!LumoSettings::IsCrossPromoEnabled()) {
        ShowAdvertisement(placementName);
        return;
    }
    // Tested before the counter is touched, so requests made without a ready controller do not use
    // up turns.
    if (!Gate()) return;
    // Only a hand-made save file can hold a negative count; it starts the rotation afresh.
    const int32_t c = std::max<int32_t>(SaveData::Instance->OrvoAdsConditionalCounter, 0);
    // Counts 0 and 5 go the house way, 1 to 4 and 6 the network way, and after 6 the count returns
    // to 1. A new record therefore gives house turns on requests 1, 6, 12 and 18. A turn is used
    // up even if no ad could be shown.
    if (c % kHouseTurnEvery == 0)
        ShowHouseAdvertisement(placementName);
    else
        ShowAdvertisement(placementName);
    // Decided before adding, so even the largest count read from a file cannot overflow.
    SaveData::Instance->OrvoAdsConditionalCounter = c >= kCounterWrapsAfter ? 1 : c + 1;
    // Saved on every turn, so the rotation carries on where it stopped when the game is next
    // started.
    Lumo_SaveSystem::SaveProgress();
}

void AdsManager::ShowBanner(PlacementNames placementName) {
    if (AdsRemoved()) return;
    Adloom* adloom = Gate();
    if (!adloom) return;
    SharedUtils::ShowMessage_Lumo("Show Banner Called ----------> Placement Name : " +
                                  NameOf(placementName));
    adloom->ShowBanner();
}

// Does not ask about RemoveAds, because a banner already on screen must still go away once ads
// have been removed.
void AdsManager::HideBanner() {
    Adloom* adloom = Gate();
    if (!adloom) return;
    SharedUtils::ShowMessage_Lumo("Hide Banner Called ---------->");
    adloom->HideBanner();
}

// Goes round the gate, so asking does not set up a controller that has not started; the controller
// itself answers false in that state. RemoveAds is not considered here.
bool AdsManager::IsRewardVideoAvailable() {
    Adloom* adloom = Adloom::Instance.Get();
    if (!adloom) {
        SharedUtils::ShowWarning_Lumo(kNotAvailable);
        return false;
    }
    return adloom->IsRewardedVideoAvailable();
}

void AdsManager::HideCrosspromoIcon() {
    Adloom* adloom = Gate();
    if (!adloom || !LumoSettings::IsCrossPromoEnabled()) return;
    SharedUtils::ShowMessage_Lumo("Hide Crosspromo Icon Called ---------->");
    adloom->HideCrosspromoIcon();
}

void AdsManager::HideCrosspromoVideo() {
    Adloom* adloom = Gate();
    if (!adloom || !LumoSettings::IsCrossPromoEnabled()) return;
    SharedUtils::ShowMessage_Lumo("Hide Crosspromo Video Called ---------->");
    adloom->HideCrosspromoVideo();
}

void AdsManager::ShowCrosspromoNativeAd() {
    if (AdsRemoved() || !LumoSettings::IsCrossPromoEnabled()) return;
    Adloom* adloom = Gate();
    if (!adloom) return;
    SharedUtils::ShowMessage_Lumo("Show Crosspromo NativeAd Called ---------->");
    // The native video is tried first, and the plain native ad is used only when no video is
    // ready.
    if (!adloom->ShowCrosspromoNativeVideoAd()) adloom->ShowCrosspromoNativeAd();
}

void AdsManager::HideCrosspromoNativeAd() {}

void AdsManager::PermenantRemoveAds() {
    // Comes before the record check, so the banner goes even when the removal cannot be saved. The
    // controller loads a replacement, but its load handler keeps that hidden and ShowBanner
    // refuses once RemoveAds is set.
    HideBanner();
    const auto& record = SaveData::Instance.get();
    if (!record) {
        SharedUtils::ShowError_Lumo("Ads could not be removed: there is no progress record.");
        return;
    }
    record->RemoveAds = true;
    Lumo_SaveSystem::SaveProgress();
}

}  // namespace Quillmark::Adloom
