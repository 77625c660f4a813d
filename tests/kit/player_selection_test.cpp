// The player-selection screen as the game builds it, with the game's store and a scriptable
// platform store: browsing, the lock rules, buying with coins and through the store, buying
// every character, choosing the one for the next level, and presses that land twice.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../store/store_fixture.h"
#include "game/screens/player_selection_screen.h"
#include "kit/players/lumo_player_selection.h"
#include "kit/shared/lumo_game_session.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

using namespace store_testing;
using Quillmark::Lumora::Generic::Lumo_GameSession;
using Quillmark::Lumora::Generic::Lumo_PlayerSelection;
using Quillmark::Lumora::Generic::NonConsumeableItem;
using Quillmark::Lumora::Generic::PlayerData;
using Quillmark::Shared::ItemPurchaseTypes;
using services::TransactionState;

namespace {

// The roster: Blaze is free, Frost comes at level 3, Viper costs 500 coins or product "2".
constexpr int kBlaze = 0, kFrost = 1, kViper = 2;
// This is a product identifier and not the roster index, although both read 2. The link between
// them comes from the screen's product list, used in Open().
const std::string kViperProduct = "2";
constexpr const char* kNoInApp =
    "Lumora: Lumo_InAppController is not present in the scene or it is disabled.";

// The using lines make inherited members public because the lambdas in the last test reach them
// through a PlayerSelectionTest reference. A test body is a class derived from this one, and
// protected members could not be used that way there.
class PlayerSelectionTest : public StoreTest {
  public:
    using StoreTest::alerts;
    using StoreTest::billing;
    using StoreTest::Record;
    using StoreTest::SetCoins;

    PlayerSelectionTest() { WithSound(); }

    // The store as the splash builds it, selling Viper on its own too, as the game's store
    // lists the single-character products; then the screen.
    void Open(bool withStore = true) {
        // Without the store no in-app controller is built, which is enough for tests of the saved
        // list and of coins.
        if (withStore) {
            // The product joins the catalogue before the store is initialized and answers, so its
            // price is known by the time the screen is built.
            billing->catalogue.push_back(
                {kViperProduct, services::ProductType::NonConsumable, "Viper", "", "$1.99", "USD"});
            BuildStore(false);
            for (const auto& [id, index] : screens::PlayerProducts()) {
                NonConsumeableItem item(id);
                // The callback holds its character's index by value. It runs when the store
                // reports the purchase, long after this loop and whatever character is on display
                // then.
                item.NonConsumeableItemPurchaseCallback.Add(
                    [index] { InApp().UnlockSpecificPlayer(index); });
                InApp().NonConsumeableItems.push_back(std::move(item));
            }
            // Initialization follows the filling of the item list, so the single-character
            // products are part of what the controller starts with.
            InApp().Initialize();
            Step();
            // ASSERT_TRUE needs a function returning void, so Open() hands its results over
            // through the screen and selection members.
            ASSERT_TRUE(billing->AnswerInit());
            Step();
        }
        engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        screen = screens::BuildPlayerSelectionScreen();
        selection = screen->GetComponent<Lumo_PlayerSelection>();
        Step();
    }
    // A first launch on another device: no save file, nothing bought at the store.
    void FreshRun() {
        // The file and the store's memory are replaced before NextRun(), so the new run cannot
        // load the coins, unlocks or purchases of the previous case.
        std::filesystem::remove(SavePath());
        memory = std::make_shared<testing_support::FakeBilling::Memory>();
        NextRun();
        WithSound();
    }
    // Sets the index directly instead of pressing arrows. GetPlayerInfo() brings it into range and
    // redraws, so it must be called after the index, the level or an unlock is changed by hand.
    void ShowPlayer(int index) {
        selection->currentPlayer = index;
        selection->GetPlayerInfo();
        Step();
    }

    // A name that is not found counts as hidden, just like an object under an inactive parent. A
    // check that something is hidden therefore also passes if the object was renamed.
    bool Shown(const std::string& name) const {
        engine::GameObject* o = FindUnder(screen, name);
        return o && o->activeInHierarchy();
    }
    // The placeholder differs from an empty string, so a missing label cannot pass where an empty
    // hint is expected.
    std::string TextOf(const std::string& name) const {
        engine::GameObject* o = FindUnder(screen, name);
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "(no text)";
    }
    // A missing button counts as disabled, but an object that is found must have a Button
    // component, as the pointer is used unchecked.
    bool Enabled(const std::string& button) const {
        engine::GameObject* o = FindUnder(screen, button);
        return o && o->GetComponent<engine::ui::Button>()->interactable();
    }
    // Which characters the save file on disk holds unlocked.
    std::vector<bool> SavedUnlocks() const {
        std::vector<bool> out;
        // Kept in a local so that the list stays alive during the loop; looping straight over a
        // member of the returned temporary would leave a dangling reference.
        const data::Json file = SaveFile();
        for (const auto& p : file["PlayersData"]) out.push_back(p["isUnlocked"].get<bool>());
        return out;
    }
    // Looks at four indices although the roster has three characters, so one portrait too many
    // would be noticed.
    std::vector<std::string> Portraits() const {
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i)
            if (Shown("Portrait" + std::to_string(i)))
                out.push_back("Portrait" + std::to_string(i));
        return out;
    }
    int Sounds(SoundType type) const {
        return static_cast<int>(std::count(sfx->played.begin(), sfx->played.end(), type));
    }

    // Both stay null until Open() and are assigned again by each call, so a test that starts a
    // fresh run has to open the screen again before using them.
    engine::GameObject* screen = nullptr;
    Lumo_PlayerSelection* selection = nullptr;
};

// Opening the screen pads a short list with locked entries and unlocks the first: a saved list of
// one becomes true, false, false. Entries already there keep their value, so a third character
// bought earlier stays unlocked.
TEST_F(PlayerSelectionTest, TheSavedListGetsOneEntryPerCharacterOnlyTheFirstUnlocked) {
    struct Case {
        std::vector<bool> saved;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {{}, {true, false, false}},
        {{true}, {true, false, false}},
        {{true, false, true}, {true, false, true}},
        // A longer list (a game that had more characters) keeps what it holds.
        {{true, true, false, true}, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.saved));
        FreshRun();
        Record().PlayersData->clear();
        for (bool unlocked : c.saved) Record().PlayersData->push_back(PlayerData(unlocked));
        // Saved before the screen opens, so in the first two cases the longer list on disk must
        // have been written by the opening itself.
        Lumo_SaveSystem::SaveProgress();
        Open(false);
        EXPECT_EQ(SavedUnlocks(), c.expected);
        // The total comes from the roster and not from the saved list: it is 3 even when four
        // entries are stored.
        EXPECT_EQ(LumoSettings::GetTotalPlayers(), 3);
    }
}

TEST_F(PlayerSelectionTest, BrowsingShowsOneCharacterAndStopsAtBothEnds) {
    Open();
    EXPECT_EQ(Portraits(), std::vector<std::string>{"Portrait0"});
    EXPECT_EQ(TextOf("PlayerName"), "Blaze");
    EXPECT_FALSE(Enabled("PreviousButton"));
    EXPECT_TRUE(Enabled("NextButton"));

    // Two moves lead from Blaze to Viper. The remaining presses must leave the index at 2 and not
    // run past the end or wrap round.
    for (int i = 0; i < 4; ++i) {
        Tap("NextButton");
        selection->SelectNext();  // as a listener would past a disabled arrow
        Step();
    }
    EXPECT_EQ(selection->currentPlayer, kViper);
    EXPECT_EQ(Portraits(), std::vector<std::string>{"Portrait2"});
    EXPECT_EQ(TextOf("PlayerName"), "Viper");
    EXPECT_TRUE(Enabled("PreviousButton"));
    EXPECT_FALSE(Enabled("NextButton"));

    Tap("PreviousButton");
    EXPECT_EQ(TextOf("PlayerName"), "Frost");
    EXPECT_TRUE(Enabled("PreviousButton"));
    EXPECT_TRUE(Enabled("NextButton"));
    for (int i = 0; i < 3; ++i) {
        selection->SelectPrevious();
        // A frame has to pass between calls, because a second press in the same frame is ignored
        // and would say nothing about the end of the list. One call reaches Blaze and two more try
        // to go below it.
        Step();
    }
    EXPECT_EQ(selection->currentPlayer, kBlaze);

    // An index from anywhere else is brought back into the list before it is used.
    for (const auto& [set, shown] : {std::pair{7, kViper}, std::pair{-3, kBlaze}}) {
        // With three characters, 7 becomes 2 and -3 becomes 0, and one portrait is still shown.
        ShowPlayer(set);
        EXPECT_EQ(selection->currentPlayer, shown);
        EXPECT_EQ(Portraits().size(), 1u);
    }
}

TEST_F(PlayerSelectionTest, EachCharacterShowsItsLockAndTheWayToUnlockIt) {
    struct Case {
        const char* what;
        int player;
        int level;
        bool savedUnlocked;  // Viper's entry in the save data
        bool locked;
        bool coinButton, storeButton, choose;
        std::string hint;
    };
    // Frost's lock follows the level alone, opening at exactly 3. Viper's follows the saved entry
    // alone, so level 9 does not open it and level 1 does not close it once bought. Blaze offers
    // no choose button because it is already in play.
    const Case cases[] = {
        {"the character in play", kBlaze, 1, false, false, false, false, false, ""},
        {"below the level", kFrost, 2, false, true, false, false, false,
         "Reach level 3 to unlock Frost."},
        {"at the level", kFrost, 3, false, false, false, false, true, ""},
        {"bought with neither", kViper, 9, false, true, true, true, false,
         "Unlock Viper with coins or in the store."},
        {"bought before", kViper, 1, true, false, false, false, true, ""},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The screen stays open across the cases; the record is changed underneath it and
        // ShowPlayer() works out the lock again from the new values.
        Record().Level = c.level;
        (*Record().PlayersData)[kViper].isUnlocked = c.savedUnlocked;
        ShowPlayer(c.player);
        EXPECT_EQ(selection->IsPlayerUnlocked(), !c.locked);
        EXPECT_EQ(Shown("LockBadge"), c.locked);
        EXPECT_EQ(Shown("PlayerInfoText"), c.locked);
        EXPECT_EQ(TextOf("PlayerInfoText"), c.hint);
        EXPECT_EQ(Shown("CoinButton"), c.coinButton);
        EXPECT_EQ(Shown("StoreButton"), c.storeButton);
        EXPECT_EQ(Shown("ChooseButton"), c.choose);
        EXPECT_EQ(Shown("InPlay"), c.player == kBlaze);
    }
    // The last case left Viper unlocked, so it is locked again and redrawn before the two prices
    // are read.
    ShowPlayer(kViper);
    (*Record().PlayersData)[kViper].isUnlocked = false;
    selection->GetPlayerInfo();
    EXPECT_EQ(selection->PurchaseAmount_Virtual->text, "500");
    // The text joins the price and the currency code that Open() put in the catalogue.
    EXPECT_EQ(selection->PurchaseAmount_Currency->text, "$1.99 USD")
        << "the store's own price once it has answered";
}

TEST_F(PlayerSelectionTest, CoinsBuyACharacterOnlyWhenTheBalanceCoversThePrice) {
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
        std::string alert;
    };
    // One coin short, exactly enough, and more than enough: 499 is refused and left whole, 500
    // goes to 0, and 730 leaves 230.
    const Case cases[] = {
        {499, false, 499, "Purchase Failed | You need 500 coins to buy this item."},
        {500, true, 0, "Player Unlocked | You have unlocked Viper."},
        {730, true, 230, "Player Unlocked | You have unlocked Viper."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        FreshRun();
        // Set before the screen opens, so the balance shown and the check on the price both start
        // from this amount.
        SetCoins(c.coins);
        Open();
        ShowPlayer(kViper);
        Tap("CoinButton");
        EXPECT_EQ(LastAlert(), c.alert);
        EXPECT_EQ(Record().Coins, c.coinsAfter);
        // The balance is compared in memory, on disk and on the label, so the purchase must be
        // saved and redrawn at once and not at a later save.
        EXPECT_EQ(SaveFile()["Coins"], c.coinsAfter);
        EXPECT_EQ(TextOf("CoinsAmount"), std::to_string(c.coinsAfter));
        EXPECT_EQ(SavedUnlocks(), (std::vector<bool>{true, false, c.bought}));
        EXPECT_EQ(Sounds(SoundType::VirtualItemPurchased), c.bought ? 1 : 0);
        EXPECT_EQ(Shown("CoinButton"), !c.bought);
        EXPECT_EQ(Shown("ChooseButton"), c.bought);
        // Paying with coins must not start a purchase at the platform store as well.
        EXPECT_TRUE(billing->bought.empty());
    }
}

TEST_F(PlayerSelectionTest, TakingCoinsNeverGoesBelowNothing) {
    Open(false);
    SetCoins(100);
    // The refused amounts come first so that the balance is still 100 for the last one. Taking -50
    // must be refused because subtracting it would raise the balance to 150; taking exactly 100 is
    // allowed and leaves 0.
    for (const auto& [amount, taken] :
         {std::pair{101, false}, std::pair{-50, false}, std::pair{100, true}}) {
        SCOPED_TRACE(amount);
        const int before = Record().Coins;
        EXPECT_EQ(selection->DecreaseCoins(amount), taken);
        EXPECT_EQ(Record().Coins, taken ? before - amount : before);
        EXPECT_EQ(SaveFile()["Coins"], Record().Coins);
    }
    EXPECT_EQ(Record().Coins, 0);
}

TEST_F(PlayerSelectionTest, AStorePurchaseUnlocksTheCharacterBoughtWhenTheStoreReportsIt) {
    Open();
    ShowPlayer(kViper);
    Tap("StoreButton");
    ASSERT_EQ(billing->bought, std::vector<std::string>{kViperProduct});
    EXPECT_EQ(SavedUnlocks(), (std::vector<bool>{true, false, false})) << "not before the store";

    // The player browses on while the store is busy.
    Tap("PreviousButton");
    // The character on display must now differ from the one bought; otherwise unlocking whatever
    // is on display would pass this test too.
    ASSERT_EQ(selection->currentPlayer, kFrost);
    ASSERT_TRUE(billing->Answer(TransactionState::Purchased));
    Step();
    // The product's callback carries index 2, so Viper's entry changes and Frost's does not.
    EXPECT_EQ(SavedUnlocks(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(selection->currentPlayer, kFrost);
    EXPECT_FALSE(Shown("ChooseButton")) << "Frost is still below its level";
    Tap("NextButton");
    // Viper's buttons are worked out when it is shown again, now from the saved unlock.
    EXPECT_TRUE(Shown("ChooseButton"));
    EXPECT_FALSE(Shown("StoreButton"));
}

TEST_F(PlayerSelectionTest, AStorePurchaseThatFailsOrHasNoStoreUnlocksNothing) {
    Open();
    ShowPlayer(kViper);
    Tap("StoreButton");
    ASSERT_TRUE(billing->Answer(TransactionState::Failed, "card declined"));
    Step();
    EXPECT_EQ(SavedUnlocks(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(Shown("StoreButton"));

    // With the controller gone, the screen must cope with both store buttons by logging a line for
    // each, which makes 2.
    engine::Destroy(InApp().gameObject());
    Step();
    Tap("StoreButton");
    Tap("BuyAllButton");
    EXPECT_EQ(log().Count(kNoInApp), 2);
    // The one entry is the earlier declined attempt: the fake store records a request when it is
    // made, whatever the answer.
    EXPECT_EQ(billing->bought.size(), 1u);
    EXPECT_EQ(SavedUnlocks(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Record().AllPlayersPurchased);
}

TEST_F(PlayerSelectionTest, BuyingEveryCharacterWaitsForTheStore) {
    // The purchase comes last on purpose: the check after the loop needs a run in which all
    // characters are owned.
    for (const TransactionState answer : {TransactionState::Failed, TransactionState::Purchased}) {
        SCOPED_TRACE(services::ToString(answer));
        FreshRun();
        Open();
        ShowPlayer(kViper);
        Tap("BuyAllButton");
        ASSERT_EQ(billing->bought, std::vector<std::string>{kPlayers});
        EXPECT_EQ(SavedUnlocks(), (std::vector<bool>{true, false, false}));
        EXPECT_FALSE(Record().AllPlayersPurchased);
        EXPECT_TRUE(Shown("BuyAllButton"));

        ASSERT_TRUE(billing->Answer(answer, "declined"));
        Step();
        const bool bought = answer == TransactionState::Purchased;
        // A purchase fills the whole list, including Frost, whose level has not been reached; a
        // failure leaves just the first character open.
        EXPECT_EQ(SavedUnlocks(), (std::vector<bool>{true, bought, bought}));
        EXPECT_EQ(SaveFile()["AllPlayersPurchased"], bought);
        EXPECT_EQ(Shown("BuyAllButton"), !bought);
        EXPECT_EQ(Shown("ChooseButton"), bought) << "the character on display shows it at once";
    }
    // A later opening says so in the engine log.
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_TRUE(log().Contains("all purchased"));
}

TEST_F(PlayerSelectionTest, OnlyAnUnlockedCharacterCanBeChosenForTheNextLevel) {
    Open();
    auto& session = Lumo_GameSession::Instance();
    ShowPlayer(kViper);
    // Called directly because the choose button is hidden for a locked character. The method has
    // to check the lock itself and leave the session as it was.
    selection->SelectPlayer();
    Step();
    EXPECT_EQ(session.CurrentPlayer, kBlaze) << "Viper is locked";
    EXPECT_TRUE(log().Contains("Player 2 is locked and cannot be chosen."));

    // The level is raised before Frost is shown, since that is when its lock is worked out; 3 is
    // the lowest level that opens it.
    Record().Level = 3;
    ShowPlayer(kFrost);
    EXPECT_FALSE(Shown("InPlay"));
    Tap("ChooseButton");
    EXPECT_EQ(session.CurrentPlayer, kFrost);
    EXPECT_FALSE(Shown("ChooseButton"));
    EXPECT_TRUE(Shown("InPlay"));
    // Back at the first character, it can be chosen again.
    Tap("PreviousButton");
    EXPECT_TRUE(Shown("ChooseButton"));
    EXPECT_FALSE(Shown("InPlay"));
}

TEST_F(PlayerSelectionTest, EachButtonPressedTwiceInOneFrameActsOnce) {
    // A case prepares the screen, sends one press twice with no frame between, then checks for a
    // single effect. From Blaze two presses of next must end on Frost at 1, not on Viper at 2, and
    // previous from Viper must end there as well.
    struct Case {
        const char* name;
        std::function<void(PlayerSelectionTest&)> setUp;
        std::function<void(Lumo_PlayerSelection&)> press;
        std::function<void(PlayerSelectionTest&)> check;
    };
    const Case cases[] = {
        {"next", [](auto&) {}, [](auto& s) { s.SelectNext(); },
         [](auto& t) { EXPECT_EQ(t.selection->currentPlayer, kFrost); }},
        {"previous", [](auto& t) { t.ShowPlayer(kViper); }, [](auto& s) { s.SelectPrevious(); },
         [](auto& t) { EXPECT_EQ(t.selection->currentPlayer, kFrost); }},
        {"choose", [](auto& t) { t.ShowPlayer(kBlaze); }, [](auto& s) { s.SelectPlayer(); },
         [](auto& t) { EXPECT_EQ(t.Sounds(SoundType::ButtonPressed), 1); }},
        {"back", [](auto&) {}, [](auto& s) { s.BackButton(); },
         [](auto& t) { EXPECT_EQ(t.Sounds(SoundType::ButtonPressed), 1); }},
        {"coins",
         [](auto& t) {
             // 1000 coins would pay for two purchases at 500, so a second press is stopped by the
             // guard and not by a lack of coins.
             t.SetCoins(1000);
             t.ShowPlayer(kViper);
         },
         [](auto& s) { s.PurchasePlayer(ItemPurchaseTypes::VirtualItem); },
         [](auto& t) {
             EXPECT_EQ(t.Record().Coins, 500);
             EXPECT_EQ(t.alerts->shown.size(), 1u);
         }},
        {"store", [](auto& t) { t.ShowPlayer(kViper); },
         [](auto& s) { s.PurchasePlayer(ItemPurchaseTypes::CurrencyItem); },
         [](auto& t) { EXPECT_EQ(t.billing->bought.size(), 1u); }},
        {"buy all", [](auto&) {}, [](auto& s) { s.PurchasedAllPlayers(); },
         [](auto& t) { EXPECT_EQ(t.billing->bought.size(), 1u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        Open();
        c.setUp(*this);
        Step();
        // Cleared after the preparation, so the sound checks count what the two presses play and
        // nothing from opening the screen.
        sfx->played.clear();
        c.press(*selection);
        c.press(*selection);
        Step();
        c.check(*this);
    }
}

}  // namespace
