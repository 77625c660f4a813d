#include "kit/menu/lumo_main_menu.h"

#include <memory>
#include <optional>

#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/scenes/lumo_interface_controller.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/lumo_game_session.h"
#include "kit/shared/shared_utils.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "mediation/adloom.h"
#include "mediation/ads_manager.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/alert_dialogs.h"
#include "platform/services/review_prompt.h"
#include "platform/services/share_sheet.h"
#include "platform/services/url_opener.h"
#include "platform/services/url_policy.h"
#include "store/lumo_in_app_controller.h"

namespace Quillmark::Lumora::Generic {
namespace {

using Adloom::AdsManager;
using Settings::LumoSettings;
using Shared::Platforms;
using Shared::SharedUtils;
using Shared::SoundType;

void ButtonSound() {
    if (Lumo_SFXController* sfx = Lumo_SFXController::Available())
        sfx->PlaySingleSFX(SoundType::ButtonPressed);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Links leave the game only through the platform's opener, which refuses anything but an
// http or https link.
void OpenLink(const std::string& url) {
    engine::GetService<services::UrlOpener>().Open(url);
}

Lumo_InterfaceController* Screens() {
    Lumo_InterfaceController* ui = Lumo_InterfaceController::Instance.Get();
    if (!ui) engine::Log::Warning("The main menu found no interface controller to switch screens.");
    return ui;
}

// The live purchase controller, when it is switched on; otherwise the button says why nothing
// happens.
Lumo_InAppController* InAppController(const std::string& operation) {
    Lumo_InAppController* c = Lumo_InAppController::Instance.Get();
    if (c && c->isActiveAndEnabled()) return c;
    SharedUtils::ShowWarning_Lumo(
        "Lumo_InAppController is not present in the scene or it is disabled: " + operation);
    return nullptr;
}

}  // namespace

void Lumo_MainMenu::OnEnable() {
    engine::Time::SetTimeScale(LumoSettings::GetDefaultTimeScale());
    auto& session = Lumo_GameSession::Instance();
    engine::SubscribeOnce(session.OnGameInitialized, this, [this] { OnGameInitialized(); });
    session.InitializeGame();
    ShowMenuAds();
    if (session.IsSFXControllerAvailable())
        Lumo_SFXController::Instance->PlayMusicLoop(SoundType::MenusMusic);
}

void Lumo_MainMenu::OnGameInitialized() {
    SetActive(SettingsScreen, false);

    const bool inApps = LumoSettings::IsInAppsEnabled();
    SetActive(MainMenuUI.RemoveAds, inApps);
    SetActive(MainMenuUI.RestorePurchases, inApps);
    SetActive(MainMenuUI.GameStore, inApps);

    // A link the server never filled in ("Not Fetched") hides its button; buttons are only
    // ever hidden here.
    const auto unset = [](const std::string& link) {
        return link.find("Not") != std::string::npos;
    };
    if (unset(LumoSettings::GetFacebookURL())) SetActive(MainMenuUI.Facebook, false);
    if (unset(LumoSettings::GetYoutubeURL())) SetActive(MainMenuUI.Youtube, false);
    if (unset(LumoSettings::GetInstagramURL())) SetActive(MainMenuUI.Instagram, false);

    // That store has no purchases, ratings or developer page to send the player to.
    if (LumoSettings::GetPlatform() == Platforms::UDP) {
        for (auto* button : {&MainMenuUI.RemoveAds, &MainMenuUI.RestorePurchases,
                             &MainMenuUI.GameStore, &MainMenuUI.RateUs, &MainMenuUI.MoreGames})
            SetActive(*button, false);
    }
    if (LumoSettings::GetProjectStage() == Shared::Stage::PRODUCTION)
        SetActive(MainMenuUI.Reset, false);
}

void Lumo_MainMenu::ShowMenuAds() {
    const auto placement = LumoSettings::GetPlacementByName(PlacementName);
    if (!placement) {
        SharedUtils::ShowWarning_Lumo("Placement not defined for " +
                                      Shared::ToString(PlacementName) + " in LumoSettings !");
        return;
    }
    // The first menu of a run comes straight after the splash: no ad there.
    auto& session = Lumo_GameSession::Instance();
    if (session.FirstLaunch)
        session.FirstLaunch = false;
    else
        AdsManager::ShowAds(Shared::PlacementNames::MainMenu);
    AdsManager::HideCrosspromoVideo();
    AdsManager::ShowBanner(placement->PlacementName);
}

void Lumo_MainMenu::PlayGame() {
    if (!Press("PlayGame")) return;
    AdsManager::HideCrosspromoVideo();
    AdsManager::HideCrosspromoIcon();
    ButtonSound();
    if (auto* ui = Screens()) ui->StartGamePlay();
}

void Lumo_MainMenu::PlayerSelection() {
    if (!Press("PlayerSelection")) return;
    AdsManager::HideCrosspromoVideo();
    ButtonSound();
    if (auto* ui = Screens()) ui->StartPlayerSelection();
}

std::string Lumo_MainMenu::ShareText() {
    std::string text =
        engine::Application::productName() + "\n" + " Get this game now , It is awesome !";
    // The rating link is only worth sharing when it is one; "Not Fetched" or the UDP
    // placeholder would read as garbage in a message.
    const std::optional<std::string> link = LumoSettings::GetRateUsURL();
    if (link && services::IsOpenableUrl(*link)) text += " " + *link;
    return text;
}

void Lumo_MainMenu::ShareGame() {
    if (!Press("ShareGame")) return;
    engine::GetService<services::ShareSheet>().Share(
        ShareText(),
        [this](services::ShareResult result) {
            if (result != services::ShareResult::Completed) return;
            engine::GetService<services::AlertDialogs>().Show(
                {"Share Successfull", "Thank you for sharing our game.", {{"Ok"}}}, this);
        },
        this);
}

void Lumo_MainMenu::OpenSettingsScreen() {
    if (!Press("OpenSettingsScreen")) return;
    ButtonSound();
    SetActive(SettingsScreen, true);
}

void Lumo_MainMenu::CloseSettingsScreen() {
    if (!Press("CloseSettingsScreen")) return;
    ButtonSound();
    SetActive(SettingsScreen, false);
}

void Lumo_MainMenu::OpenExitScreen() {
    if (!Press("OpenExitScreen")) return;
    ButtonSound();
    SetActive(ExitScreen, true);
}

void Lumo_MainMenu::CloseExitScreen() {
    if (!Press("CloseExitScreen")) return;
    ButtonSound();
    SetActive(ExitScreen, false);
}

void Lumo_MainMenu::ExitGame() {
    if (!Press("ExitGame")) return;
    engine::Application::Quit();
}

void Lumo_MainMenu::PrivacyDialogue() {
    if (!Press("PrivacyDialogue")) return;
    if (Adloom::Adloom* adloom = Adloom::Adloom::Instance.Get()) adloom->ShowConsentDialogue();
}

void Lumo_MainMenu::OpenMoreGames() {
    if (!Press("OpenMoreGames")) return;
    ButtonSound();
    if (const auto url = LumoSettings::GetMoreGamesURL()) OpenLink(*url);
}

void Lumo_MainMenu::RateGame() {
    if (!Press("RateGame")) return;
    switch (LumoSettings::GetPlatform()) {
        case Platforms::Google:
        case Platforms::Apple:
            engine::GetService<services::ReviewPrompt>().Request();
            break;
        case Platforms::Amazon:
            if (const auto url = LumoSettings::GetRateUsURL()) OpenLink(*url);
            break;
        default:
            break;
    }
}

void Lumo_MainMenu::Facebook() {
    if (!Press("Facebook")) return;
    OpenLink(LumoSettings::GetFacebookURL());
}

void Lumo_MainMenu::Youtube() {
    if (!Press("Youtube")) return;
    OpenLink(LumoSettings::GetYoutubeURL());
}

void Lumo_MainMenu::Instagram() {
    if (!Press("Instagram")) return;
    OpenLink(LumoSettings::GetInstagramURL());
}

void Lumo_MainMenu::RemoveAds() {
    if (!Press("RemoveAds")) return;
    ButtonSound();
    if (auto* c = InAppController("RemoveAds()"))
        c->BuyInAppProduct(LumoSettings::GetRemoveAdsId());
}

void Lumo_MainMenu::RestorePurchases() {
    if (!Press("RestorePurchases")) return;
    ButtonSound();
    if (auto* c = InAppController("RestorePurchases()")) c->RestorePurchases();
}

void Lumo_MainMenu::ResetGame() {
    if (!Press("ResetGame")) return;
    // Nothing of a reset can be undone, so the player says so first.
    engine::GetService<services::AlertDialogs>().Show(
        {"Reset Progress",
         "Your levels, coins and players will be lost for good. Reset anyway?",
         {{"Reset", [this] { ResetProgress(); }}, {"Cancel"}}},
        this);
}

void Lumo_MainMenu::ResetProgress() {
    SaveData::Instance = std::shared_ptr<SaveData>();
    Lumo_SaveSystem::DeleteProgress();
    SaveData::Instance = std::make_shared<SaveData>();
    // Finding no file, this writes one with the defaults.
    Lumo_SaveSystem::LoadProgress();

    // The fresh progress owns only the first character, and its volumes are the defaults: the
    // run follows it rather than keep what the old progress had chosen.
    auto& session = Lumo_GameSession::Instance();
    session.CurrentPlayer = 0;
    if (session.IsSFXControllerAvailable()) Lumo_SFXController::Instance->LoadDefaultVolumes();
    // A fresh scene shows the fresh progress everywhere.
    if (auto* ui = Screens()) ui->ReloadScene();
}

}  // namespace Quillmark::Lumora::Generic
