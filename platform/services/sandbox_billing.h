#pragma once
// The sandbox store: it sells the products of the packaged catalogue (billing_catalogue.h) for
// no money, and remembers what the player owns and which purchases the game has not finished
// in "BillingSandbox.json" (billing_sandbox_file.h), so they survive a kill and come back at the
// next start as a phone store's would.
//
// A purchase opens a sheet in the window (purchase_sheet_view.h) where the tester buys, leaves
// it pending, makes it fail or cancels; headless, the scripted outcome answers instead (the
// command line's --billing, approve by default). A pending purchase is approved by itself after
// the catalogue's PendingSeconds of real time; the store takes its LatencySeconds to answer. What
// it does goes to the log as "Billing: ...", never with a token.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/services/billing.h"
#include "platform/services/billing_catalogue.h"
#include "platform/services/billing_sandbox_file.h"
#include "platform/services/main_thread_calls.h"
#include "platform/services/purchase_sheet_view.h"

namespace services {

class SandboxBilling : public Billing {
  public:
    // Loads the catalogue and the sandbox file now. Headless runs answer every purchase with
    // `outcome`; in the window the player answers on the sheet.
    explicit SandboxBilling(engine::Engine& engine,
                            PurchaseOutcome headlessOutcome = PurchaseOutcome::Approve);
    // The same with a catalogue of the caller's (tests).
    SandboxBilling(engine::Engine& engine, BillingCatalogue catalogue,
                   PurchaseOutcome headlessOutcome = PurchaseOutcome::Approve);
    ~SandboxBilling() override;

    bool IsAvailable() const override { return true; }
    void InitializeStore(const std::vector<std::string>& productIds) override;
    bool IsProductPurchased(const std::string& productId) const override;
    void BuyProduct(const std::string& productId) override;
    void RestorePurchases() override;
    bool FinishTransaction(const BillingTransaction& transaction) override;

    void SetHeadlessOutcome(PurchaseOutcome outcome) { headlessOutcome_ = outcome; }
    // Whether purchases open the sheet (the window) or take the scripted outcome (headless).
    void SetUseSheet(bool useSheet) { useSheet_ = useSheet; }

    const BillingCatalogue& Catalogue() const { return catalogue_; }
    const BillingSandboxFile& File() const { return file_; }
    // The purchase waiting for the player's answer, if any.
    std::optional<std::string> OpenPurchase() const;
    // The sheet on screen (nullptr when none) and its buttons, the buy button first.
    engine::GameObject* sheet() const { return sheet_.Get(); }
    std::vector<engine::ui::Button*> sheetButtons() const;
    size_t PendingCount() const { return pending_.size(); }

  private:
    struct Pending {
        std::string productId;
        double readyAt;  // real time
    };
    struct Delayed {
        double at;   // real time
        long frame;  // asked in this frame: answered in a later one
        std::function<void()> call;
    };

    // Runs `call` after the catalogue's latency, on a later frame.
    void Later(std::function<void()> call);
    void Refuse(const std::string& productId, const std::string& why);
    void Answer(PurchaseOutcome outcome);
    void Approve(const std::string& productId);
    void Deliver(TransactionList transactions);
    std::string NewToken();
    void ShowSheet(const BillingProduct& product);
    void CloseSheet();
    void Tick();

    engine::Engine& engine_;
    MainThreadCalls later_;
    BillingCatalogue catalogue_;
    BillingSandboxFile file_;
    PurchaseOutcome headlessOutcome_;
    bool useSheet_;
    bool initialized_ = false;
    std::optional<std::string> open_;  // the product of the purchase awaiting an answer
    std::vector<Pending> pending_;
    std::vector<Delayed> delayed_;
    engine::RandomStream tokens_;
    uint64_t tokenCount_ = 0;
    engine::Ref<engine::GameObject> sheet_;
    std::vector<engine::Ref<engine::ui::Button>> sheetButtons_;
    engine::SystemHook tick_;
};

}  // namespace services
