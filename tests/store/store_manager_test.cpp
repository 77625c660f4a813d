// The virtual store: buying with coins through its rows and prompts, coin credits, and the panel
// with the time scale.
#include <limits>
#include <string>
#include <vector>

#include "kit/gameplay/lumo_demo.h"
#include "platform/core/time.h"
#include "store_fixture.h"

using namespace store_testing;
using Quillmark::Shared::CurrencyTypes;
using services::TransactionState;

namespace {

// The title alone, for tests that count prompts; the case table below spells out the whole
// message.
constexpr const char* kConfirm = "Confirm your purchase";

// Each test starts from a fully answered store: the base constructor has loaded the save record
// and filled the catalogue, then this one builds the store and opens the panel with the time scale
// left alone. Tests that need it closed must close it first.
class StoreManagerTest : public StoreTest {
  protected:
    StoreManagerTest() {
        BuildStore();
        Store().OpenStore(false);
        Step();
    }
    std::vector<std::string> Titles() const { return alerts->titles(); }
};

// The item costs 100 coins, so the cases sit on the boundary: 100 is just enough and leaves 0, 99
// is one short and is refused without a prompt. Cancelling charges nothing. The last case has 1000
// coins but an item priced in another currency, and is refused whatever the coin balance.
TEST_F(StoreManagerTest, VirtualItemIsBoughtWithCoinsAfterConfirmation) {
    struct Case {
        int32_t coins;
        CurrencyTypes currency;
        const char* press;  // on the first prompt
        std::vector<std::string> alerts;
        int32_t left;
    };
    for (const Case& c : {
             Case{100,
                  CurrencyTypes::Coins,
                  "Purchase",
                  {"Confirm your purchase | Do you want to buy One Hundred Bullets for 100 Coins?",
                   "Item Purchased | One Hundred Bullets Added to Your Inventory !"},
                  0},
             Case{100,
                  CurrencyTypes::Coins,
                  "Cancel",
                  {"Confirm your purchase | Do you want to buy One Hundred Bullets for 100 Coins?"},
                  100},
             Case{99,
                  CurrencyTypes::Coins,
                  "Ok",
                  {"Cannot Purchase | You don't have enough Coins."},
                  99},
             Case{1000,
                  CurrencyTypes::Other,
                  "Ok",
                  {"Cannot Purchase | You don't have enough Other."},
                  1000},
         }) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.press);
        // Alerts pile up across the cases, and the check for exactly one prompt after the tap
        // needs an empty list.
        alerts->shown.clear();
        SetCoins(c.coins);
        // Set on every pass, so no case depends on the currency the previous one left on the item.
        Store().VirtualItems[0].Currency = c.currency;
        // The log also spans all the cases, so only the difference from this count belongs to the
        // current one.
        const int bullets = log().Count("One Hundred Bullets");
        Tap("BulletsRow");
        ASSERT_EQ(alerts->shown.size(), 1u);
        ASSERT_TRUE(alerts->Press(c.press));
        std::vector<std::string> shown;
        for (const auto& a : alerts->shown) shown.push_back(a.title + " | " + a.message);
        EXPECT_EQ(shown, c.alerts);
        EXPECT_EQ(Record().Coins, c.left);
        // Reading the file waits for pending saves, so this checks the balance on disk and not
        // only the one in memory.
        EXPECT_EQ(SaveFile()["Coins"], c.left);
        // A remaining balance of 0 doubles as the sign that the item was bought: the other cases
        // end at 100, 99 and 1000.
        if (c.left == 0) {
            EXPECT_EQ(Store().Coins->text, "0") << "the label follows a purchase";
        }
        // The one item the store knows writes its line to the engine log when bought.
        EXPECT_EQ(log().Count("One Hundred Bullets") - bullets, c.left == 0 ? 1 : 0);
    }
}

// Follows 250 coins through three prompts: the first takes 100 and leaves 150, the second leaves
// 50, and the third is refused because 50 no longer covers the price.
TEST_F(StoreManagerTest, OneConfirmationNeverChargesTwice) {
    SetCoins(250);
    // Quick taps queue prompts, all shown while the balance was enough for each.
    for (int i = 0; i < 3; ++i) Tap("BulletsRow");
    ASSERT_EQ(Titles(), (std::vector<std::string>{kConfirm, kConfirm, kConfirm}));
    // A copy, because pressing a button can add further alerts to the list being read.
    const std::vector<services::Alert> prompts = alerts->shown;
    prompts[0].buttons[0].onPress();
    EXPECT_EQ(Record().Coins, 150);
    prompts[0].buttons[0].onPress();
    // Called directly with no confirmation outstanding, which must charge nothing.
    Store().PurchaseVirtualItem();
    EXPECT_EQ(Record().Coins, 150) << "the same confirmation again, or none pending";
    prompts[1].buttons[0].onPress();
    EXPECT_EQ(Record().Coins, 50) << "a second confirmation buys a second time";
    prompts[2].buttons[0].onPress();
    EXPECT_EQ(Record().Coins, 50) << "the balance is checked again";
    EXPECT_EQ(LastAlert(), "Cannot Purchase | You don't have enough Coins.");
    EXPECT_EQ(SaveFile()["Coins"], 50);

    // A coin-pack row tapped while the prompt is up does not change what the prompt buys.
    SetCoins(1000);
    alerts->shown.clear();
    Tap("BulletsRow");
    // Alerts are only recorded here, not drawn, so nothing covers the row. The prompt must still
    // buy the bullets: 1000 - 100 = 900.
    Tap("Coins5000Row");
    ASSERT_EQ(alerts->shown.size(), 1u);
    alerts->shown[0].buttons[0].onPress();
    EXPECT_EQ(Record().Coins, 900);
    EXPECT_EQ(LastAlert(), "Item Purchased | One Hundred Bullets Added to Your Inventory !");
}

// With room for only 10 more coins, a plain 32-bit addition of the pack would overflow; the
// balance has to stop at the maximum instead.
TEST_F(StoreManagerTest, CoinCreditsSaturateAndOnlyCoinPacksCredit) {
    SetCoins(std::numeric_limits<int32_t>::max() - 10);
    billing->Approve(kCoins500);
    EXPECT_EQ(Record().Coins, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SaveFile()["Coins"], std::numeric_limits<int32_t>::max());

    SetCoins(7);
    // Entry 1 is the 1,500 pack. With its currency changed, the balance stays at 7, yet the
    // purchase is still announced and finished.
    Store().CurrencyItems[1].CurrencyType = CurrencyTypes::Other;
    billing->Approve(kCoins1500);
    EXPECT_EQ(Record().Coins, 7);
    EXPECT_EQ(LastAlert(), "Item Purchased | 1,500 Coins have been added to your balance.");
    EXPECT_EQ(billing->finished.size(), 2u) << "given as authored: nothing to keep it for";
}

// Stopping time means a scale of 0.01, not zero; otherwise the scale stays as it was. Closing sets
// 1 in both cases, even when the game ran at 0.5 before.
TEST_F(StoreManagerTest, PanelOpensAndClosesWithTheTimeScale) {
    Store().CloseStore();
    struct Case {
        bool stopTime;
        float before, open;
    };
    for (const Case& c : {Case{true, 1.f, 0.01f}, Case{false, 0.5f, 0.5f}}) {
        engine::Time::SetTimeScale(c.before);
        Store().OpenStore(c.stopTime);
        EXPECT_TRUE(Store().StorePanel->activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.open);
        Step();
        Tap("CloseButton");
        EXPECT_FALSE(Store().StorePanel->activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f) << "the default, however it was opened";
    }

    // Its restore button asks the platform store.
    Store().OpenStore(false);
    Step();
    Tap("RestoreButton");
    EXPECT_EQ(billing->restoreRequests, 1);
}

// The demo's store hook opens the store without slowing the game, and says so when there is none.
TEST_F(StoreManagerTest, TheDemoOpensTheStoreWithoutSlowingTheGame) {
    auto* demo =
        engine::GameObject::Create("Demo")->AddComponent<Quillmark::Lumora::GamePlay::Lumo_Demo>();
    Store().CloseStore();
    // Set after closing, since closing the store puts the scale back to 1.
    engine::Time::SetTimeScale(0.5f);
    demo->OpenStore();
    EXPECT_TRUE(Store().StorePanel->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    // No frame runs before the next call, so the demo must see the store as gone immediately.
    engine::Destroy(Store().gameObject());
    demo->OpenStore();
    EXPECT_TRUE(log().Contains("StoreManager Instace not found !"));
}

// The fixture has already initialised the store once. If a second pass added its handlers again,
// one tap would raise two prompts or send two purchase requests.
TEST_F(StoreManagerTest, RowsBuiltTwiceCallTheStoreOnce) {
    SetCoins(500);
    Store().Initialize();
    Store().OpenStore(false);
    Step();
    Tap("BulletsRow");
    EXPECT_EQ(alerts->shown.size(), 1u);
    Tap("Coins500Row");
    EXPECT_EQ(billing->bought.size(), 1u);
}

}  // namespace
