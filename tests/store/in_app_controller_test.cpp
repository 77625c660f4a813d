// Purchases through the platform store: the store start, buying, the purchase results, restore,
// the effects of the purchases and when a purchase is finished with the store.
#include <filesystem>
#include <string>
#include <vector>

#include "mediation/ads_manager.h"
#include "store_fixture.h"

namespace fs = std::filesystem;
using namespace store_testing;
using services::BillingTransaction;
using services::TransactionState;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

// The tests play the store's side by hand. `billing` records what the game asks for and replies
// only when a test calls one of its Answer functions or Approve, while `memory` holds the
// purchases the store remembers. `memory` and the save file outlive NextRun, whereas
// `billing->finished` starts empty in each run, so a test can restart the game and see what is
// delivered again. Most tests compare three places: the progress record, the save on disk, and the
// finished and unfinished lists.
class InAppControllerTest : public StoreTest {
  protected:
    // The kit channel's lines from `from` on, in order.
    std::vector<std::string> KitLines(size_t from = 0) const {
        std::vector<std::string> out;
        const auto& entries = log().Entries();
        // `from` is an index into the whole log, not into the kit's own lines. Calling rfind with
        // position 0 matches only at the start of a message, so a line that merely quotes the
        // prefix further on is left out.
        for (size_t i = from; i < entries.size(); ++i)
            if (entries[i].message.rfind("Lumora: ", 0) == 0) out.push_back(entries[i].message);
        return out;
    }
    // Taken just before an action and handed to KitLines later, this count hides whatever was
    // logged earlier in the test.
    size_t LogMark() const { return log().Entries().size(); }
    static std::string Success(const std::string& id) {
        return "Lumora: Product purchased with ID : " + id + " finished successfully.";
    }
};

TEST_F(InAppControllerTest, StoreStartListsProductsAndInvalidIdsAndBuildsTheRows) {
    // The character sold on its own is asked for too; the store here knows it as little as two
    // of the others.
    const std::string kViper = "2";
    // The catalogue has to shrink before the store starts. Six ids are asked for and three are
    // taken out here, which gives the three products and three invalid ids expected below.
    std::erase_if(billing->catalogue, [&](const services::BillingProduct& p) {
        return p.id == kPlayers || p.id == kCoins5000 || p.id == kViper;
    });
    // With false the store's start stays unanswered, so the state before the reply can be checked;
    // the reply is given further down by AnswerInit.
    BuildStore(false);
    ASSERT_EQ(billing->initRequests.size(), 1u);
    EXPECT_THAT(billing->initRequests[0], UnorderedElementsAre(kRemoveAds, kPlayers, kViper,
                                                               kCoins500, kCoins1500, kCoins5000));

    // Before the store answers nothing can be bought.
    InApp().BuyInAppProduct(kCoins500);
    EXPECT_TRUE(log().Contains("Lumora: Product id: " + kCoins500 + " is incorrect."));
    EXPECT_TRUE(billing->bought.empty());
    EXPECT_FALSE(InApp().Products);
    EXPECT_EQ(RowText("Coins500Row", "Price"), "$0.99") << "as authored until then";

    // The refused purchase above has already written a kit line, so the mark is set after it and
    // the exact list below holds only what the answer logs.
    const size_t mark = LogMark();
    ASSERT_TRUE(billing->AnswerInit());
    EXPECT_TRUE(InApp().StoreInitialized);
    ASSERT_TRUE(InApp().Products);
    EXPECT_EQ(InApp().Products->size(), 3u);
    EXPECT_THAT(
        KitLines(mark),
        ElementsAre("Lumora: Store initialized. Total Products : 3",
                    "Lumora: Below are the available products:",
                    "Lumora: [0]: " + kRemoveAds + " (Remove Ads, NonConsumable, $2.99 USD)",
                    "Lumora: [1]: " + kCoins500 + " (Pouch of Coins, Consumable, $0.99 USD)",
                    "Lumora: [2]: " + kCoins1500 + " (Bag of Coins, Consumable, $1.99 USD)",
                    "Lumora: Total invalid products: 3",
                    "Lumora: Here are the invalid product ids:", "Lumora: [0]: " + kPlayers,
                    "Lumora: [1]: " + kViper, "Lumora: [2]: " + kCoins5000));

    // The rows: the store's prices, none for the product it does not know; the panel closed.
    EXPECT_EQ(RowText("Coins500Row", "Price"), "$0.99 USD");
    // A product unknown to the store shows as an empty text in its row, but as nullopt from
    // GetBillingProductPrice below. The authored price must not remain, as the product cannot be
    // bought.
    EXPECT_EQ(RowText("Coins5000Row", "Price"), "");
    EXPECT_EQ(RowText("BulletsRow", "Price"), "100");
    EXPECT_EQ(RowText("BulletsRow", "Name"), "One Hundred Bullets");
    EXPECT_FALSE(Store().StorePanel->activeSelf());
    EXPECT_EQ(InApp().GetBillingProductPrice(kCoins1500), "$1.99 USD");
    EXPECT_EQ(InApp().GetBillingProductPrice(kCoins5000), std::nullopt);

    // The store has answered by now, yet an id it rejected is refused with the same message as
    // before the start, and no request reaches the store.
    InApp().BuyInAppProduct(kCoins5000);
    EXPECT_TRUE(log().Contains("Lumora: Product id: " + kCoins5000 + " is incorrect."));
    EXPECT_TRUE(billing->bought.empty());
}

TEST_F(InAppControllerTest, StoreStartErrorLeavesTheStoreClosedToPurchases) {
    BuildStore(false);
    // A failed start leaves Products unset, and that differs from an empty list: the rows keep
    // their authored prices and a purchase is turned away before it reaches the store.
    billing->AnswerInit("The store is offline.");
    EXPECT_TRUE(log().Contains(
        "Lumora: Store initialization failed with error. Error: The store is offline."));
    EXPECT_FALSE(InApp().Products);
    EXPECT_EQ(RowText("Coins500Row", "Price"), "$0.99");
    InApp().BuyInAppProduct(kRemoveAds);
    EXPECT_TRUE(billing->bought.empty());
}

TEST_F(InAppControllerTest, CoinPackBoughtThroughItsRowIsCreditedOnce) {
    RecordingSFX& sound = WithSound();
    BuildStore();
    Store().OpenStore(false);
    Step();
    Tap("Coins500Row");
    ASSERT_THAT(billing->bought, ElementsAre(kCoins500));
    EXPECT_EQ(Record().Coins, 0) << "nothing before the store answers";

    // Opening the panel and tapping the row may have played sounds of their own. Clearing them
    // here leaves only those of the purchase, which plays its sound twice.
    sound.played.clear();
    ASSERT_TRUE(billing->Answer(TransactionState::Purchased));
    EXPECT_EQ(Record().Coins, 500);
    // The record in memory and the file are checked separately, because a purchase may be finished
    // with the store only once its effect is on disk.
    EXPECT_EQ(SaveFile()["Coins"], 500);
    EXPECT_EQ(Store().Coins->text, "500");
    EXPECT_EQ(Store().tempID, 0);
    EXPECT_EQ(LastAlert(), "Item Purchased | 500 Coins have been added to your balance.");
    EXPECT_TRUE(log().Contains(Success(kCoins500)));
    EXPECT_THAT(sound.played,
                ElementsAre(SoundType::CurrencyItemPurchase, SoundType::CurrencyItemPurchase));
    ASSERT_EQ(billing->finished.size(), 1u);
    EXPECT_TRUE(memory->unfinished.empty());
    // The purchase token must not show up anywhere in the log, so this goes through every entry
    // and not just the kit's lines.
    for (const auto& e : log().Entries())
        EXPECT_EQ(e.message.find("fake-token"), std::string::npos) << e.message;

    // The next start finds nothing to deliver again.
    NextRun();
    BuildStore();
    EXPECT_EQ(Record().Coins, 500);
    EXPECT_TRUE(billing->finished.empty());
}

TEST_F(InAppControllerTest, PurchaseIsCreditedByTheProductItReportsNotTheRowTappedLast) {
    struct Case {
        const char* tapped;  // nullptr: no row (a purchase delivered again at start)
        std::string delivered;
        int32_t coins;
        bool finished;
    };
    // In the first case the 1500 row is tapped but the store reports the 500 pack, so 500 coins
    // are credited. The last case reports an id that no pack has: the balance stays at 0 and the
    // purchase stays with the store.
    for (const Case& c :
         {Case{"Coins1500Row", kCoins500, 500, true}, Case{nullptr, kCoins5000, 5000, true},
          Case{"Coins500Row", "com.quillmark.ricochetduel.gems", 0, false}}) {
        SCOPED_TRACE(c.delivered);
        NextRun();
        SetCoins(0);
        // BuildStore delivers whatever is still unfinished, so leftovers are cleared first;
        // otherwise an earlier case could add to this one's coins.
        memory->unfinished.clear();
        BuildStore();
        Store().OpenStore(false);
        Step();
        if (c.tapped) Tap(c.tapped);
        billing->Approve(c.delivered);
        EXPECT_EQ(Record().Coins, c.coins);
        EXPECT_EQ(SaveFile()["Coins"], c.coins);
        EXPECT_EQ(billing->finished.size(), c.finished ? 1u : 0u);
        EXPECT_EQ(memory->unfinished.size(), c.finished ? 0u : 1u);
    }
    EXPECT_TRUE(
        log().Contains("No coin pack has the product id com.quillmark.ricochetduel.gems; "
                       "nothing is credited."));
    EXPECT_FALSE(log().Contains(Success("com.quillmark.ricochetduel.gems")));
}

TEST_F(InAppControllerTest, CancelledAndFailedPurchasesAreLoggedAndChangeNothing) {
    BuildStore();
    for (const std::string error :
         {"The purchase was cancelled.", "The store could not take the payment."}) {
        InApp().BuyInAppProduct(kCoins1500);
        billing->Answer(TransactionState::Failed, error);
        // A failure is only logged. It raises no alert and is not finished with the store, since
        // there is no purchase to deliver.
        EXPECT_TRUE(log().Contains("Lumora: Product purchase with id:" + kCoins1500 +
                                   " failed with error. Error: " + error));
    }
    EXPECT_EQ(Record().Coins, 0);
    EXPECT_TRUE(alerts->shown.empty());
    EXPECT_TRUE(billing->finished.empty());
}

TEST_F(InAppControllerTest, PendingPurchaseIsCreditedWhenItCompletes) {
    BuildStore();
    InApp().BuyInAppProduct(kCoins1500);
    const size_t mark = LogMark();
    // A deferred answer is neither a success nor a failure: it logs nothing and credits nothing.
    // The coins come with the later approval, however many frames pass in between.
    billing->Answer(TransactionState::Deferred);
    EXPECT_TRUE(KitLines(mark).empty());
    EXPECT_EQ(Record().Coins, 0);
    Step(30);
    billing->Approve(kCoins1500);
    EXPECT_EQ(Record().Coins, 1500);
    EXPECT_EQ(billing->finished.size(), 1u);
}

TEST_F(InAppControllerTest, OwnedItemOffersARestoreThatRunsItsEffect) {
    // The second id is one the store says is owned but the game has no effect for. It is still
    // counted and listed by the restore, giving a total of 2, while the callback runs once.
    memory->owned = {kRemoveAds, "com.quillmark.ricochetduel.legacy"};
    BuildStore();
    int ran = 0;
    InApp().NonConsumeableItems[0].NonConsumeableItemPurchaseCallback.Add([&ran] { ++ran; });

    InApp().BuyInAppProduct(kRemoveAds);
    EXPECT_EQ(LastAlert(),
              "Already Purchased | You already own this item. Would you like to restore your "
              "purchases now?");
    EXPECT_TRUE(billing->bought.empty());
    // Cancel must leave nothing behind: no restore is requested, and buying the item again brings
    // the same question back.
    ASSERT_TRUE(alerts->Press("Cancel"));
    EXPECT_EQ(billing->restoreRequests, 0);
    InApp().BuyInAppProduct(kRemoveAds);
    ASSERT_TRUE(alerts->Press("Restore Purchases"));
    EXPECT_EQ(billing->restoreRequests, 1);

    const size_t mark = LogMark();
    ASSERT_TRUE(billing->AnswerRestore());
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(Record().RemoveAds);
    EXPECT_EQ(SaveFile()["RemoveAds"], true);
    std::vector<std::string> lines = KitLines(mark);
    // Applying the restored items may log further kit lines. Only the summary and the numbered ids
    // are kept, so the comparison does not depend on those.
    std::erase_if(lines, [](const std::string& l) {
        return l.rfind("Lumora: Request", 0) != 0 && l.rfind("Lumora: [", 0) != 0;
    });
    EXPECT_THAT(lines,
                ElementsAre("Lumora: Request to restore purchases finished successfully. Total "
                            "restored products: 2",
                            "Lumora: [0]: " + kRemoveAds,
                            "Lumora: [1]: com.quillmark.ricochetduel.legacy"));
}

TEST_F(InAppControllerTest, RestoreWithNothingOwnedOrAnErrorSaysSo) {
    BuildStore();
    InApp().RestorePurchases();
    billing->AnswerRestore();
    EXPECT_EQ(LastAlert(), "Restored Failed | You have not purchased any items.");
    // The alert for an empty restore is dropped so that the check at the end speaks for the error
    // alone, which goes to the log without an alert.
    alerts->shown.clear();
    InApp().RestorePurchases();
    billing->AnswerRestore("Not signed in.");
    EXPECT_TRUE(log().Contains(
        "Lumora: Request to restore purchases failed with error. Error: Not signed in."));
    EXPECT_TRUE(alerts->shown.empty());
}

TEST_F(InAppControllerTest, PurchaseNotSavedIsDeliveredAgainAtTheNextStartAndCreditedOnce) {
    struct Case {
        std::string product;
        const char* field;
        data::Json applied;
    };
    for (const Case& c : {Case{kCoins500, "Coins", 500}, Case{kRemoveAds, "RemoveAds", true}}) {
        SCOPED_TRACE(c.product);
        memory->unfinished.clear();
        memory->owned.clear();
        // This run cannot write its save file: a kill now would lose what it changed.
        ResetRun();
        fs::remove(SavePath());
        // A directory at the save path makes writing the file fail. It is put there between
        // ResetRun and StartRun, so the whole run is affected. The effect cannot be saved, so the
        // purchase must be neither reported as successful nor finished.
        fs::create_directory(SavePath());
        StartRun();
        BuildStore();
        billing->Approve(c.product);
        EXPECT_FALSE(log().Contains(Success(c.product)));
        EXPECT_TRUE(billing->finished.empty());
        ASSERT_EQ(memory->unfinished.size(), 1u);

        // The empty directory is removed so that the next run can save. That run gets the purchase
        // again from `memory`, applies it, and only then finishes it.
        fs::remove(SavePath());
        NextRun();
        BuildStore();
        EXPECT_EQ(SaveFile()[c.field], c.applied);
        EXPECT_EQ(billing->finished.size(), 1u);
        EXPECT_TRUE(memory->unfinished.empty());
        // A third start shows that the finished purchase is not delivered once more: 500 coins
        // stay 500 and do not become 1000.
        NextRun();
        EXPECT_FALSE(log().Contains("Save file modification detected"));
        BuildStore();
        EXPECT_EQ(SaveFile()[c.field], c.applied) << "credited once";
    }

    // Killed after the store took the payment, before the game heard of it.
    NextRun();
    SetCoins(0);
    // The purchase is placed straight into the store's memory, so the game has no trace of it from
    // an earlier run and must credit it from the delivery alone.
    memory->unfinished = {{TransactionState::Purchased, kCoins1500, "fake-token-9", {}}};
    NextRun();
    BuildStore();
    EXPECT_EQ(SaveFile()["Coins"], 1500);
    EXPECT_TRUE(memory->unfinished.empty());
}

TEST_F(InAppControllerTest, PurchaseNothingCanApplyStaysUnfinished) {
    BuildStore();
    // The coin pack completes while there is no virtual store to credit it.
    engine::Destroy(&Store());
    Step();
    billing->Approve(kCoins500);
    EXPECT_TRUE(
        log().Contains("Lumora: Lumo_StoreManager is not present in the scene or it is "
                       "disabled."));
    EXPECT_EQ(Record().Coins, 0);
    EXPECT_EQ(memory->unfinished.size(), 1u);

    // The new run has a store manager again, so the purchase kept by the store is delivered and
    // credited without being bought anew.
    NextRun();
    BuildStore();
    EXPECT_EQ(SaveFile()["Coins"], 500);
    EXPECT_TRUE(memory->unfinished.empty());
}

TEST_F(InAppControllerTest, PurchaseBeforeTheGameIsInitialisedWaitsForTheProgressRecord) {
    SaveData::Instance = nullptr;
    BuildStore();
    billing->Approve(kCoins500);
    Step();
    EXPECT_TRUE(memory->unfinished.size() == 1u && billing->finished.empty());

    // The instance must exist before LoadProgress fills it. The waiting purchase is then applied
    // by the following step in the same run, with no new approval or restart.
    SaveData::Instance = std::make_shared<SaveData>();
    Lumo_SaveSystem::LoadProgress();
    Step();
    EXPECT_EQ(SaveFile()["Coins"], 500);
    EXPECT_EQ(billing->finished.size(), 1u);
}

TEST_F(InAppControllerTest, RemoveAdsDeliveredAtStartIsAppliedSavedAndFinished) {
    // Nothing is bought in this run; the purchase arrives through BuildStore alone. It leaves the
    // unfinished list but stays among the owned items, as it is not a consumable.
    memory->unfinished = {{TransactionState::Purchased, kRemoveAds, "fake-token-1", {}}};
    BuildStore();
    EXPECT_TRUE(log().Contains(Success(kRemoveAds)));
    EXPECT_EQ(SaveFile()["RemoveAds"], true);
    EXPECT_THAT(memory->owned, ElementsAre(kRemoveAds));
    EXPECT_TRUE(memory->unfinished.empty());

    NextRun();
    EXPECT_FALSE(log().Contains("Save file modification detected"));
    EXPECT_TRUE(Record().RemoveAds);
    // No banner is asked of the mediation controller (not even found missing).
    const size_t mark = LogMark();
    Quillmark::Adloom::AdsManager::ShowBanner(Quillmark::Shared::PlacementNames::MainMenu);
    Quillmark::Adloom::AdsManager::ShowAdvertisement(
        Quillmark::Shared::PlacementNames::GamePlayInterstitial);
    EXPECT_TRUE(KitLines(mark).empty());
}

TEST_F(InAppControllerTest, UnlockingPlayersCoversThoseNotListedYet) {
    BuildStore();
    int told = 0;
    InApp().OnPlayersUnlocked.Add([&told] { ++told; });
    billing->Approve(kPlayers);
    ASSERT_EQ(Record().PlayersData->size(), 3u);
    for (const auto& p : *Record().PlayersData) EXPECT_TRUE(p.isUnlocked);
    EXPECT_TRUE(Record().AllPlayersPurchased);
    EXPECT_EQ(SaveFile()["PlayersData"].size(), 3u);
    // Unlocking everyone notifies once for the whole purchase, not once for each of the three
    // players.
    EXPECT_EQ(told, 1);

    // One player at a time; an index that names no player changes nothing.
    (*Record().PlayersData)[1].isUnlocked = false;
    // Changing the record directly does not write the file, so it is saved here to give the text
    // comparison a baseline with player 1 locked.
    Lumo_SaveSystem::SaveProgress();
    const std::string before = testing_support::ReadText(SavePath());
    // With three players the valid indices are 0 to 2, so 3 and -1 are the nearest values outside.
    // Neither may touch the file or notify listeners.
    InApp().UnlockSpecificPlayer(3);
    InApp().UnlockSpecificPlayer(-1);
    EXPECT_EQ(testing_support::ReadText(SavePath()), before);
    EXPECT_EQ(told, 1);
    InApp().UnlockSpecificPlayer(1);
    EXPECT_EQ(SaveFile()["PlayersData"][1]["isUnlocked"], true);
    EXPECT_EQ(told, 2);
}

TEST_F(InAppControllerTest, WithInAppsOffNothingStartsOrListens) {
    // The setting is turned off before the store is built, because the start request and the
    // listening for purchases are both decided there. The approval below therefore reaches no one
    // and stays unfinished.
    LumoSettings::Instance().EnableInApps = false;
    BuildStore(false);
    EXPECT_TRUE(billing->initRequests.empty());
    billing->Approve(kCoins500);
    EXPECT_EQ(Record().Coins, 0);
    EXPECT_TRUE(billing->finished.empty());
    InApp().BuyInAppProduct(kCoins500);
    EXPECT_TRUE(billing->bought.empty());
    EXPECT_EQ(RowText("Coins500Row", "Price"), "$0.99") << "the rows stay as authored";
}

TEST_F(InAppControllerTest, SecondCopyIsDestroyedAtOnce) {
    BuildStore();
    Lumo_InAppController* first = &InApp();
    // This builds the store screen a second time within the same run. The first controller must
    // remain the instance, since it holds the store's answer.
    screens::BuildStore();
    Step();
    EXPECT_EQ(&InApp(), first);
    EXPECT_EQ(billing->initRequests.size(), 1u) << "the copy never asked the store";
    EXPECT_EQ(engine::FindObjectsOfType<Lumo_InAppController>().size(), 1u);
}

}  // namespace
