// The main menu's ads and privacy dialog, against a started mediation controller.
#include <string>
#include <vector>

#include "game/screens/consent_dialogue_templates.h"
#include "kit/menu/lumo_main_menu.h"
#include "mediation/al_privacy_consent.h"
#include "mediation/mediation_fixture.h"

using engine::GameObject;
using Quillmark::Adloom::Adloom;
using Quillmark::Adloom::AL_PrivacyConsent;
using Quillmark::Lumora::Generic::Lumo_MainMenu;
using Quillmark::Lumora::Settings::AdPlacements;
using Quillmark::Lumora::Settings::LumoSettings;
using Quillmark::Lumora::Settings::PlacementList;
using Quillmark::Shared::PlacementNames;
using Quillmark::Shared::PlacementTypes;

namespace {

constexpr const char* kBanner = "Lumora: Show Banner Called ----------> Placement Name : MainMenu";
constexpr const char* kAd =
    "Lumora: Show Advertisement Called ----------> Placement Name : MainMenu";

// The run's own mediation controller, started, with an interstitial loaded and the menu's
// placement a network one; the menu waits, hidden, to be shown.
class MainMenuAdsTest : public testing_support::MediationTest {
  protected:
    MainMenuAdsTest() {
        RegisterConsentDialogueTemplates();
        LumoSettings::Instance().EnableAdvertisements = true;
        LumoSettings::Instance().EnableCrossPromo = true;
        Place({AdPlacements(true, PlacementNames::MainMenu, PlacementTypes::Network)});
        GameManager::Instance();
        Adloom::Instance->StartMediation();
        Step(3);
        EXPECT_TRUE(Adloom::Instance->IsInitialized);
        screen = GameObject::Create("MainMenu");
        screen->SetActive(false);
        menu = screen->AddComponent<Lumo_MainMenu>();
        Forget();
    }
    static void Place(std::vector<AdPlacements> placements) {
        LumoSettings::OverridePlacements(std::make_shared<PlacementList>(std::move(placements)));
    }
    // Shows the menu again, as coming back from a level does.
    void ShowMenu() {
        screen->SetActive(false);
        sdk->InterstitialReady();
        Step();
        Forget();
        screen->SetActive(true);
    }

    GameObject* screen = nullptr;
    Lumo_MainMenu* menu = nullptr;
};

// The menu straight after the splash shows only the banner; every later one shows the
// placement's ad too.
TEST_F(MainMenuAdsTest, TheFirstMenuOfARunShowsNoAdAndEveryLaterOneDoes) {
    for (int shown = 1; shown <= 3; ++shown) {
        SCOPED_TRACE(shown);
        ShowMenu();
        const bool ad = shown > 1;
        EXPECT_EQ(Said(kAd), ad);
        EXPECT_EQ(sdk->Count("ShowInterstitial"), ad ? 1 : 0);
        EXPECT_TRUE(Said(kBanner));
        EXPECT_TRUE(Said("Lumora: Hide Crosspromo Video Called ---------->"));
        EXPECT_FALSE(GameManager::Instance().FirstLaunch);
    }
}

TEST_F(MainMenuAdsTest, WithoutItsPlacementTheMenuShowsNeitherAdNorBanner) {
    Place({AdPlacements(true, PlacementNames::PauseScreen, PlacementTypes::Network)});
    GameManager::Instance().FirstLaunch = false;
    ShowMenu();
    EXPECT_TRUE(Said("Lumora: Placement not defined for MainMenu in LumoSettings !"));
    EXPECT_FALSE(Said("Show Banner Called"));
    EXPECT_FALSE(Said("Show Advertisement Called"));
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 0);
}

// Leaving the menu takes the house video along, and for a level the house icon too.
TEST_F(MainMenuAdsTest, LeavingTheMenuHidesTheHouseAds) {
    struct Case {
        const char* name;
        void (Lumo_MainMenu::*press)();
        bool icon;
    };
    for (const Case& c : {Case{"play", &Lumo_MainMenu::PlayGame, true},
                          Case{"players", &Lumo_MainMenu::PlayerSelection, false}}) {
        SCOPED_TRACE(c.name);
        ShowMenu();
        Step();
        Forget();
        Lumo_MainMenu* shown = menu;  // g++ 12's sanitizer misreads a member through ->*
        (shown->*c.press)();
        EXPECT_TRUE(Said("Lumora: Hide Crosspromo Video Called ---------->"));
        EXPECT_EQ(Said("Lumora: Hide Crosspromo Icon Called ---------->"), c.icon);
    }
}

// The privacy button brings the consent dialog back; with no controller it does nothing.
TEST_F(MainMenuAdsTest, ThePrivacyButtonShowsTheConsentDialog) {
    ShowMenu();
    Adloom::Instance->Initialize();
    Step(3);
    auto* privacy = Adloom::Instance->GetComponent<AL_PrivacyConsent>();
    ASSERT_NE(privacy, nullptr);
    ASSERT_TRUE(privacy->RegionChecked());
    ASSERT_TRUE(privacy->ConsentDialogue);
    EXPECT_FALSE(privacy->ConsentDialogue->activeSelf()) << "outside the EEA nobody is asked";

    menu->PrivacyDialogue();
    EXPECT_TRUE(privacy->ConsentDialogue->activeSelf());

    engine::Destroy(Adloom::Instance->gameObject());
    Step();
    ASSERT_FALSE(Adloom::Instance);
    menu->PrivacyDialogue();
    Step();
}

}  // namespace
