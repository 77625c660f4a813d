#pragma once
// A run with the game's store as the splash scene builds it (the virtual store, the in-app
// purchase controller and the store panel), a scriptable platform store, recorded alerts, a
// loaded save record and logs on. Rows are tapped through the pointer, as a player does.
#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/screens/fader_templates.h"
#include "game/screens/store_panel.h"
#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/settings/lumo_settings.h"
#include "kit/settings/server_settings.h"
#include "kit/shared/shared_utils.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "platform/data/json_mapper.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_rect.h"
#include "store/lumo_in_app_controller.h"
#include "store/lumo_store_manager.h"
#include "support/fake_billing.h"
#include "support/kit_fixture.h"
#include "support/recording_services.h"

namespace store_testing {

using Quillmark::Lumora::Generic::Lumo_InAppController;
using Quillmark::Lumora::Generic::Lumo_SaveSystem;
using Quillmark::Lumora::Generic::Lumo_StoreManager;
using Quillmark::Lumora::Generic::SaveData;
using Quillmark::Lumora::Settings::LumoSettings;
using Quillmark::Shared::SoundType;

inline const std::string kRemoveAds = "com.quillmark.ricochetduel.removeads";
inline const std::string kPlayers = "com.quillmark.ricochetduel.unlockplayers";
inline const std::string kCoins500 = "com.quillmark.ricochetduel.coins500";
inline const std::string kCoins1500 = "com.quillmark.ricochetduel.coins1500";
inline const std::string kCoins5000 = "com.quillmark.ricochetduel.coins5000";

class RecordingSFX : public Quillmark::Lumora::Generic::Lumo_SFXController {
  public:
    std::vector<SoundType> played;
    void PlaySingleSFX(SoundType type) override { played.push_back(type); }
};

class StoreTest : public testing_support::KitTest {
  protected:
    StoreTest() { StartRun(); }

    // The platform store's products as its console holds them.
    static std::vector<services::BillingProduct> Catalogue() {
        using services::ProductType;
        return {
            {kRemoveAds, ProductType::NonConsumable, "Remove Ads", "", "$2.99", "USD"},
            {kPlayers, ProductType::NonConsumable, "Unlock All Players", "", "$4.99", "USD"},
            {kCoins500, ProductType::Consumable, "Pouch of Coins", "", "$0.99", "USD"},
            {kCoins1500, ProductType::Consumable, "Bag of Coins", "", "$1.99", "USD"},
            {kCoins5000, ProductType::Consumable, "Chest of Coins", "",
             "\xe2\x82\xac"
             "4.99",
             "EUR"},
        };
    }

    // A launch: services in place, the save file loaded (or created).
    void StartRun() {
        Quillmark::Shared::SharedUtils::EnableLogs = true;
        // Nothing here may reach a real server.
        Quillmark::Lumora::Settings::ServerSettings::ResetInstance();
        Quillmark::Lumora::Settings::ServerSettings::UseServer("http://127.0.0.1:9");
        alerts = &engine().services().Provide<services::AlertDialogs>(
            std::make_unique<testing_support::RecordingAlerts>());
        billing = &engine().services().Provide<services::Billing>(
            std::make_unique<testing_support::FakeBilling>(memory));
        billing->catalogue = Catalogue();
        SaveData::Instance = std::make_shared<SaveData>();
        Lumo_SaveSystem::LoadProgress();
    }
    // The app is killed and started again: the same data directory and the same platform store.
    void NextRun() {
        ResetRun();
        StartRun();
    }
    ~StoreTest() override { Quillmark::Lumora::Settings::ServerSettings::ResetInstance(); }

    // The store as the splash scene builds it; with `answer` the platform store reports its
    // products on the next frame.
    void BuildStore(bool answer = true) {
        screens::BuildStore();
        Step();
        if (answer) {
            EXPECT_TRUE(billing->AnswerInit());
            Step();
        }
    }
    // A sound controller that records what it is asked to play (the game manager it is found
    // through is made too).
    RecordingSFX& WithSound() {
        screens::RegisterFaderTemplates();
        GameManager::Instance();
        sfx = engine::GameObject::Create("SFX")->AddComponent<RecordingSFX>();
        return *sfx;
    }

    static Lumo_StoreManager& Store() { return *Lumo_StoreManager::Instance; }
    static Lumo_InAppController& InApp() { return *Lumo_InAppController::Instance; }
    static SaveData& Record() { return *SaveData::Instance.get(); }
    void SetCoins(int32_t coins) {
        Record().Coins = coins;
        Lumo_SaveSystem::SaveProgress();
    }

    // The named object under `root`, shown or not.
    static engine::GameObject* FindUnder(engine::GameObject* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->name() == name) return root;
        for (engine::Transform* child : root->transform()->children())
            if (engine::GameObject* found = FindUnder(child->gameObject(), name)) return found;
        return nullptr;
    }
    std::string RowText(const std::string& row, const char* part) {
        engine::GameObject* o = FindUnder(Store().StorePanel.Get(), row);
        if (!o) return "(no row)";
        engine::Transform* child = o->transform()->Find(part);
        auto* text = child ? child->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text : "(no text)";
    }
    // The latest alert's title and message.
    std::string LastAlert() const {
        if (alerts->shown.empty()) return "(none)";
        return alerts->shown.back().title + " | " + alerts->shown.back().message;
    }

    std::shared_ptr<testing_support::FakeBilling::Memory> memory =
        std::make_shared<testing_support::FakeBilling::Memory>();
    testing_support::FakeBilling* billing = nullptr;
    testing_support::RecordingAlerts* alerts = nullptr;
    RecordingSFX* sfx = nullptr;
};

}  // namespace store_testing
