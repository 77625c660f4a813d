// The sandbox store: its catalogue, answers on later frames, the purchase outcomes, refusals,
// unfinished purchases kept in BillingSandbox.json and delivered again, restore, damaged files,
// and the purchase sheet.
#include "platform/services/sandbox_billing.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/json_mapper.h"
#include "platform/ui/button.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;
using services::BillingCatalogue;
using services::BillingProduct;
using services::BillingTransaction;
using services::ProductType;
using services::PurchaseOutcome;
using services::SandboxBilling;
using services::TransactionState;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::ReadText;
using testing_support::WriteText;

namespace {

// The two products differ in type: removing ads can be owned, while coins are consumable and do
// not enter the list of owned products.
constexpr const char* kAds = "com.example.removeads";
constexpr const char* kCoins = "com.example.coins500";

// Without latency the answers come after a frame or two, and a pending purchase is approved after
// one second, which a test can step through quickly.
BillingCatalogue Catalogue(float latency = 0, float pending = 1) {
    BillingCatalogue c;
    c.latencySeconds = latency;
    c.pendingSeconds = pending;
    c.products = {
        {kAds, ProductType::NonConsumable, "Remove Ads", "No ads.", "$2.99", "USD"},
        {kCoins, ProductType::Consumable, "500 Coins", "Coins.", "$0.99", "USD"},
    };
    return c;
}

// The events of the store are collected in three lists, in the order they arrive. A test calls
// Store() or Initialized(), acts, steps some frames and then reads the lists. The engine owns the
// store, so a new run needs a new call of Store().
class SandboxBillingTest : public testing_support::EngineTest {
  protected:
    // The sandbox of this run, reading the data directory as it is now.
    SandboxBilling& Store(PurchaseOutcome outcome = PurchaseOutcome::Approve,
                          BillingCatalogue catalogue = Catalogue()) {
        // Each call puts a new store in place of the last one, and it reads the file again. The
        // listeners belong to the store object, so they have to be added to each new one.
        store_ = &engine().services().Provide<services::Billing>(
            std::make_unique<SandboxBilling>(engine(), std::move(catalogue), outcome));
        store_->StoreInitialized.Add(
            [this](const services::StoreInitResult& r) { inits.push_back(r); });
        // The store reports transactions in groups; they are joined into one list here.
        store_->TransactionStateChanged.Add([this](const services::TransactionList& list) {
            for (const auto& t : list) transactions.push_back(t);
        });
        store_->RestoreFinished.Add(
            [this](const services::RestoreResult& r) { restores.push_back(r); });
        return *store_;
    }
    // Clears the lists after the start, so that a test sees only what it causes itself and not the
    // start's own answer or purchases delivered again.
    SandboxBilling& Initialized(PurchaseOutcome outcome = PurchaseOutcome::Approve) {
        SandboxBilling& s = Store(outcome);
        s.InitializeStore({kAds, kCoins});
        Step();
        inits.clear();
        transactions.clear();
        return s;
    }
    // A kill: the next run starts from what is on disk.
    void NextRun() {
        // The pointer is dropped with the engine that owns the store. The lists are emptied too,
        // so whatever they hold later comes from the new run.
        store_ = nullptr;
        NewEngine();
        inits.clear();
        transactions.clear();
        restores.clear();
    }
    fs::path File() const { return dataDir() / "BillingSandbox.json"; }
    // Only for a file the store has written: the result is dereferenced at once, so the text must
    // parse.
    data::Json FileJson() const { return *data::Parse(ReadText(File()), nullptr); }
    bool LogMentions(const std::string& text) const { return log().Contains(text); }

    SandboxBilling* store_ = nullptr;
    std::vector<services::StoreInitResult> inits;
    std::vector<BillingTransaction> transactions;
    std::vector<services::RestoreResult> restores;
};

TEST_F(SandboxBillingTest, StoreAnswersOnALaterFrameWithKnownProductsAndInvalidIds) {
    SandboxBilling& s = Store();
    s.InitializeStore({kCoins, "com.example.unknown", kAds, kCoins});
    EXPECT_TRUE(inits.empty()) << "never inside the call";
    Step();
    ASSERT_EQ(inits.size(), 1u);
    std::vector<std::string> ids;
    for (const BillingProduct& p : inits[0].products) ids.push_back(p.id);
    EXPECT_THAT(ids, ElementsAre(kCoins, kAds)) << "in the order asked, each once";
    EXPECT_THAT(inits[0].invalidProductIds, ElementsAre("com.example.unknown"));
    // Index 1 is the ad removal, because coins were asked for first.
    EXPECT_EQ(inits[0].products[1].localizedPrice, "$2.99");
    EXPECT_EQ(inits[0].products[1].priceCurrencyCode, "USD");

    // With the packaged latency the answer takes its time.
    inits.clear();
    // A second store with a latency of 0.25 seconds. Nothing has arrived after 0.2 seconds, and
    // the answer is there after 0.3.
    Store(PurchaseOutcome::Approve, Catalogue(0.25f)).InitializeStore({kAds});
    StepSeconds(0.2);
    EXPECT_TRUE(inits.empty());
    StepSeconds(0.1);
    EXPECT_EQ(inits.size(), 1u);
}

TEST_F(SandboxBillingTest, HeadlessOutcomes) {
    struct Case {
        PurchaseOutcome outcome;
        const char* product;
        TransactionState state;
        // Part of the expected message. An empty text is found in any string, so those rows do not
        // check the error.
        const char* error;
        size_t unfinished;
        size_t owned;
    };
    // An approved purchase is unfinished until the game confirms it. The ad removal is also owned
    // from that moment, the coins are not. The other outcomes leave neither behind, not even the
    // deferred one, which is not paid yet.
    for (const Case& c : {
             Case{PurchaseOutcome::Approve, kAds, TransactionState::Purchased, "", 1, 1},
             Case{PurchaseOutcome::Approve, kCoins, TransactionState::Purchased, "", 1, 0},
             Case{PurchaseOutcome::Cancel, kCoins, TransactionState::Failed, "cancelled", 0, 0},
             Case{PurchaseOutcome::Fail, kAds, TransactionState::Failed, "payment", 0, 0},
             Case{PurchaseOutcome::Pending, kAds, TransactionState::Deferred, "", 0, 0},
         }) {
        SCOPED_TRACE(std::string(ToString(c.outcome)) + " " + c.product);
        // The first row leaves the ad removal owned, and with the same file the later rows that
        // buy it would be refused before their outcome counted.
        fs::remove(File());
        SandboxBilling& s = Initialized(c.outcome);
        s.BuyProduct(c.product);
        EXPECT_TRUE(transactions.empty());
        Step(2);
        ASSERT_EQ(transactions.size(), 1u);
        EXPECT_EQ(transactions[0].state, c.state);
        EXPECT_EQ(transactions[0].productId, c.product);
        EXPECT_THAT(transactions[0].error, HasSubstr(c.error));
        // Only a completed purchase carries a token, the proof that FinishTransaction asks for
        // later.
        EXPECT_EQ(transactions[0].token.empty(), c.state != TransactionState::Purchased);
        EXPECT_EQ(s.File().Unfinished().size(), c.unfinished);
        EXPECT_EQ(s.File().Owned().size(), c.owned);
        EXPECT_FALSE(s.OpenPurchase()) << "the next purchase may open";
        if (c.unfinished) {
            const data::Json file = FileJson();
            EXPECT_EQ(file["unfinished"][0]["productId"], c.product);
            // The token on disk has to be the one handed out, or the purchase could not be
            // finished after a restart.
            EXPECT_EQ(file["unfinished"][0]["token"], transactions[0].token);
        }
    }
}

TEST_F(SandboxBillingTest, PendingPurchaseIsApprovedLater) {
    SandboxBilling& s = Initialized(PurchaseOutcome::Pending);
    s.BuyProduct(kCoins);
    Step(2);
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].state, TransactionState::Deferred);
    // The first purchase no longer counts as open, but the product is still awaiting approval, so
    // buying it again is refused.
    s.BuyProduct(kCoins);
    Step();
    EXPECT_THAT(transactions.back().error, HasSubstr("waiting for approval"));
    // The test catalogue approves after one second, so these frames reach that moment without a
    // further call.
    StepSeconds(1);
    ASSERT_EQ(transactions.back().state, TransactionState::Purchased);
    EXPECT_EQ(transactions.back().productId, kCoins);
    // On approval the purchase moves from the pending ones to the unfinished ones in the file.
    EXPECT_EQ(s.File().Unfinished().size(), 1u);
    EXPECT_EQ(s.PendingCount(), 0u);
}

TEST_F(SandboxBillingTest, UnfinishedPurchasesComeBackAfterEachStartUntilFinished) {
    Initialized().BuyProduct(kAds);
    Step(2);
    ASSERT_EQ(transactions.size(), 1u);
    // A copy, because NextRun empties the list.
    const BillingTransaction bought = transactions[0];

    // Two runs, to show that delivering a purchase again does not use it up: without
    // FinishTransaction it returns with the same token each time.
    for (int run = 0; run < 2; ++run) {
        NextRun();
        SandboxBilling& s = Store();
        // Asked before InitializeStore, so the ownership comes from the file read when the store
        // was built.
        EXPECT_TRUE(s.IsProductPurchased(kAds)) << "paid for: owned even before it is finished";
        s.InitializeStore({kAds});
        Step();
        ASSERT_EQ(inits.size(), 1u);
        ASSERT_EQ(transactions.size(), 1u) << "run " << run;
        EXPECT_EQ(transactions[0].state, TransactionState::Purchased);
        EXPECT_EQ(transactions[0].token, bought.token);
    }
    // The first call takes the purchase off the unfinished list. The second finds no match,
    // returns false and logs a line.
    EXPECT_TRUE(store_->FinishTransaction(transactions[0]));
    EXPECT_FALSE(store_->FinishTransaction(transactions[0])) << "finished once";
    EXPECT_TRUE(log().Contains("Billing: no unfinished purchase of com.example.removeads"));
    const data::Json file = FileJson();
    // Finishing removes only the unfinished entry; the ownership stays.
    EXPECT_EQ(file["owned"], data::Json::array({kAds}));
    EXPECT_EQ(file["unfinished"], data::Json::array());

    NextRun();
    Store().InitializeStore({kAds});
    Step();
    EXPECT_TRUE(transactions.empty());
    // A token the store never gave finishes nothing.
    EXPECT_FALSE(store_->FinishTransaction({TransactionState::Purchased, kAds, "forged", {}}));
    EXPECT_FALSE(LogMentions(bought.token)) << "the token never reaches the log";
}

TEST_F(SandboxBillingTest, RefusedPurchasesFailWithAReason) {
    struct Case {
        const char* name;
        std::function<void(SandboxBilling&)> setUp;
        const char* product;
        const char* reason;
    };
    // InitializeStore gets an empty list in these rows, and the purchases made after it still go
    // through: what counts is that the store was initialised, not which ids were asked for.
    const std::vector<Case> cases{
        {"before initialisation", [](SandboxBilling&) {}, kCoins, "not been initialised"},
        {"unknown product", [this](SandboxBilling& s) { s.InitializeStore({}), Step(); },
         "com.example.unknown", "does not sell"},
        {"second in one frame",
         [this](SandboxBilling& s) { s.InitializeStore({}), Step(), s.BuyProduct(kAds); }, kCoins,
         "Another purchase is still open"},
        {"owned",
         [this](SandboxBilling& s) {
             s.InitializeStore({});
             Step();
             s.BuyProduct(kAds);
             Step(2);
             // Finished first, so that the refusal comes from owning the product and not from an
             // unfinished purchase. The last row leaves this step out for the opposite reason.
             s.FinishTransaction(transactions.back());
         },
         kAds, "already owns"},
        {"unfinished",
         [this](SandboxBilling& s) {
             s.InitializeStore({});
             Step();
             s.BuyProduct(kCoins);
             Step(2);
         },
         kCoins, "not been finished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(File());
        SandboxBilling& s = Store();
        c.setUp(s);
        // Counts one product only. In the row with two purchases in one frame the ad removal is
        // approved during the steps below, so a total would rise from 0 to 1 although the coins
        // were refused.
        const auto unfinishedOf = [&] {
            return std::count_if(
                s.File().Unfinished().begin(), s.File().Unfinished().end(),
                [&](const services::UnfinishedPurchase& p) { return p.productId == c.product; });
        };
        const auto before = unfinishedOf();
        // Drops what the setup caused, so that the search below cannot find an earlier purchase of
        // the same product.
        transactions.clear();
        s.BuyProduct(c.product);
        Step(3);
        // Searched by product, since the approved purchase from the setup can arrive in the same
        // frames as the refusal.
        const auto refusal =
            std::find_if(transactions.begin(), transactions.end(),
                         [&](const BillingTransaction& t) { return t.productId == c.product; });
        ASSERT_NE(refusal, transactions.end());
        EXPECT_EQ(refusal->state, TransactionState::Failed);
        EXPECT_THAT(refusal->error, HasSubstr(c.reason));
        EXPECT_TRUE(log().Contains(std::string("Billing: purchase of ") + c.product +
                                   " refused: " + refusal->error));
        EXPECT_EQ(unfinishedOf(), before) << "nothing was bought";
    }
}

TEST_F(SandboxBillingTest, RestoreAnswersWithWhatIsOwned) {
    SandboxBilling& s = Initialized();
    s.RestorePurchases();
    Step();
    ASSERT_EQ(restores.size(), 1u);
    // Owning nothing is still an answer: the event comes with an empty list.
    EXPECT_TRUE(restores[0].transactions.empty());

    s.BuyProduct(kAds);
    Step(2);
    // The purchase has not been finished, and restoring reports it all the same, because owned
    // products count from the approval.
    s.RestorePurchases();
    EXPECT_EQ(restores.size(), 1u);
    Step();
    ASSERT_EQ(restores.size(), 2u);
    ASSERT_EQ(restores[1].transactions.size(), 1u);
    EXPECT_EQ(restores[1].transactions[0].state, TransactionState::Restored);
    EXPECT_EQ(restores[1].transactions[0].productId, kAds);
}

TEST_F(SandboxBillingTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string good =
        R"({"owned": ["a"], "unfinished": [{"productId": "b", "token": "t"}]})";
    // The log is counted across all rounds, so the number has to grow by one with each damaged
    // file.
    int kept = 0;
    // A missing list or a value of the wrong type makes the whole file damaged. Values of the
    // right type that cannot be used are treated more mildly, as the end of this test shows.
    for (const std::string& bad : {
             std::string("\x01\xff garbage \x7f"),
             good.substr(0, good.size() / 2),  // truncated
             std::string("[]"),
             std::string(R"({"owned": ["a"]})"),
             std::string(R"({"owned": "a", "unfinished": []})"),
             std::string(R"({"owned": [7], "unfinished": []})"),
             std::string(R"({"owned": [], "unfinished": [{"productId": 1, "token": "t"}]})"),
         }) {
        SCOPED_TRACE(bad);
        // Also removes the file kept in the round before, so that the plain .corrupt name is free
        // again.
        for (const auto& entry : fs::directory_iterator(dataDir().path())) fs::remove(entry.path());
        WriteText(File(), bad);
        NextRun();
        // The file is read when the store is built, so NextRun alone does not touch it.
        SandboxBilling& s = Store();
        EXPECT_TRUE(s.File().Owned().empty());
        EXPECT_TRUE(s.File().Unfinished().empty());
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_EQ(ReadText(dataDir() / "BillingSandbox.json.corrupt"), bad) << "kept as it was";
        // The comma at the end keeps a numbered name such as .corrupt-1 from being counted.
        EXPECT_EQ(log().Count("kept aside as BillingSandbox.json.corrupt,"), ++kept);
        // It works on: the next purchase writes a fresh file.
        s.InitializeStore({});
        Step();
        s.BuyProduct(kAds);
        Step(2);
        EXPECT_EQ(FileJson()["owned"], data::Json::array({kAds}));
    }

    // A second damaged file does not replace the first one kept.
    WriteText(File(), "{");
    NextRun();
    Store();
    // The file kept in the last round still holds the plain name, so this one gets a number.
    EXPECT_TRUE(fs::exists(dataDir() / "BillingSandbox.json.corrupt-1"));

    // Bad entries go one by one; the rest is kept.
    WriteText(File(), R"({"owned": ["a", "", "a"], "unfinished": [{"productId": "b", "token": "t"},
        {"productId": "c", "token": "t"}, {"productId": "", "token": "u"}]})");
    NextRun();
    SandboxBilling& s = Store();
    // The empty id and the repeated "a" are dropped.
    EXPECT_THAT(s.File().Owned(), ElementsAre("a"));
    // Only the first purchase stays: the second has the same token, which must be unique, and the
    // third names no product.
    ASSERT_EQ(s.File().Unfinished().size(), 1u);
    EXPECT_EQ(s.File().Unfinished()[0].productId, "b");
}

TEST_F(SandboxBillingTest, UnreadableFileIsLeftUntouched) {
    fs::create_directory(File());  // a directory in its place cannot be read
    SandboxBilling& s = Store();
    s.InitializeStore({});
    Step();
    // The purchase cannot be written to the file, so it is held in memory and still reaches the
    // game.
    s.BuyProduct(kAds);
    Step(2);
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].state, TransactionState::Purchased) << "this run still works";
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_TRUE(LogMentions("could not be read; it is left untouched"));
}

TEST_F(SandboxBillingTest, SheetAnswersWithTheButtonPressed) {
    for (const PurchaseOutcome outcome : {PurchaseOutcome::Approve, PurchaseOutcome::Pending,
                                          PurchaseOutcome::Fail, PurchaseOutcome::Cancel}) {
        SCOPED_TRACE(std::string(ToString(outcome)));
        // An approved purchase of coins stays unfinished, and the next round would be refused if
        // it found it in the file.
        fs::remove(File());
        NextRun();
        SandboxBilling& s = Initialized(PurchaseOutcome::Fail);  // the sheet decides, not this
        s.SetUseSheet(true);
        s.BuyProduct(kCoins);
        ASSERT_NE(s.sheet(), nullptr);
        // Taken before the press, since the sheet is gone right after it.
        const std::vector<engine::ui::Button*> buttons = s.sheetButtons();
        ASSERT_EQ(buttons.size(), 4u);
        Step(3);
        EXPECT_TRUE(transactions.empty()) << "the sheet waits for the player";
        // The buttons stand in the order approve, pending, fail, cancel.
        const size_t index = outcome == PurchaseOutcome::Approve   ? 0
                             : outcome == PurchaseOutcome::Pending ? 1
                             : outcome == PurchaseOutcome::Fail    ? 2
                                                                   : 3;
        // The press closes the sheet within the call, but the transaction is only reported in the
        // next frame.
        buttons[index]->onClick.Invoke();
        EXPECT_EQ(s.sheet(), nullptr) << "it closes at once";
        Step();
        ASSERT_EQ(transactions.size(), 1u);
        const TransactionState want =
            outcome == PurchaseOutcome::Approve   ? TransactionState::Purchased
            : outcome == PurchaseOutcome::Pending ? TransactionState::Deferred
                                                  : TransactionState::Failed;
        EXPECT_EQ(transactions[0].state, want);
    }

    // A sheet taken off the screen by something else cancels the purchase.
    SandboxBilling& s = *store_;
    transactions.clear();
    s.BuyProduct(kAds);
    // No button is pressed here, so the store has to notice by itself that its sheet is gone;
    // otherwise the purchase would stay open and block the next one.
    engine::Destroy(s.sheet());
    Step(2);
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].state, TransactionState::Failed);
    EXPECT_FALSE(s.OpenPurchase());
}

TEST_F(SandboxBillingTest, CatalogueLeavesOutWhatCannotBeSold) {
    // Each product after the first breaks one rule and is left out by itself. The negative
    // PendingSeconds does not spoil the catalogue either: the default takes its place.
    const BillingCatalogue c = BillingCatalogue::FromText(R"({"PendingSeconds": -1, "Products": [
        {"Id": "ok", "Type": "Consumable", "LocalizedPrice": "$1", "CurrencyCode": "USD"},
        {"Id": "", "Type": "Consumable", "LocalizedPrice": "$1", "CurrencyCode": "USD"},
        {"Id": "ok", "Type": "NonConsumable", "LocalizedPrice": "$1", "CurrencyCode": "USD"},
        {"Id": "sub", "Type": "Subscription", "LocalizedPrice": "$1", "CurrencyCode": "USD"},
        {"Id": "free", "Type": "Consumable", "LocalizedPrice": "", "CurrencyCode": "USD"}]})",
                                                          "test");
    ASSERT_EQ(c.products.size(), 1u);
    EXPECT_EQ(c.products[0].id, "ok");
    // The id "ok" is listed twice with different types; Consumable shows that the first entry won.
    EXPECT_EQ(c.products[0].type, ProductType::Consumable);
    EXPECT_EQ(c.pendingSeconds, BillingCatalogue::kDefaultPendingSeconds);
    for (const char* why :
         {"no id", "id listed twice", "type is neither", "no price", "PendingSeconds out of range"})
        EXPECT_TRUE(LogMentions(why)) << why;

    // The packaged catalogue sells the game's products.
    const BillingCatalogue packaged = BillingCatalogue::Load();
    EXPECT_GE(packaged.products.size(), 3u);
    // No message may name the packaged file, so loading it must not have complained about a
    // product or a setting in it.
    for (const auto& e : log().Entries())
        EXPECT_EQ(e.message.find("Services/BillingCatalogue"), std::string::npos) << e.message;
}

}  // namespace
