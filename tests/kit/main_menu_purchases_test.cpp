// The main menu's remove-ads and restore buttons with the game's store in place: they reach the
// purchase controller, once per press, and a remove-ads purchase takes effect when the store
// reports it.
#include "../store/store_fixture.h"
#include "kit/menu/lumo_main_menu.h"

using namespace store_testing;
using Quillmark::Lumora::Generic::Lumo_MainMenu;
using services::TransactionState;

namespace {

class MainMenuPurchasesTest : public StoreTest {
  protected:
    MainMenuPurchasesTest() {
        WithSound();
        BuildStore();
        menu = engine::GameObject::Create("Menu")->AddComponent<Lumo_MainMenu>();
        Step();
    }
    Lumo_MainMenu* menu = nullptr;
};

TEST_F(MainMenuPurchasesTest, RemoveAdsBuysTheProductOnceAndTakesEffectWhenReported) {
    menu->RemoveAds();
    menu->RemoveAds();
    Step();
    ASSERT_EQ(billing->bought, std::vector<std::string>{kRemoveAds});
    EXPECT_FALSE(Record().RemoveAds);
    ASSERT_TRUE(billing->Answer(TransactionState::Purchased));
    Step();
    EXPECT_TRUE(Record().RemoveAds);
    EXPECT_EQ(SaveFile()["RemoveAds"], true);
    EXPECT_FALSE(log().Contains("is not present in the scene"));
}

TEST_F(MainMenuPurchasesTest, RestoreAsksTheStoreOnce) {
    menu->RestorePurchases();
    menu->RestorePurchases();
    Step();
    EXPECT_EQ(billing->restoreRequests, 1);
    menu->RestorePurchases();
    EXPECT_EQ(billing->restoreRequests, 2) << "a later frame asks again";
    EXPECT_FALSE(log().Contains("is not present in the scene"));
}

}  // namespace
