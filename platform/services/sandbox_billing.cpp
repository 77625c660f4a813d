/*
 * Plays the part of a store inside the process, answering purchases from a sheet in the window or,
 * headless, with a fixed outcome. At most one purchase is open at a time: BuyProduct fills open_,
 * and Answer empties it and leads to a failure, a wait in pending_ or Approve. An approved
 * purchase is saved as unfinished and announced, and it is announced again by each InitializeStore
 * until FinishTransaction removes its token. Later waits out the catalogue's latency, while
 * Deliver only waits for a later frame; Tick runs the delayed calls and approves the pending
 * purchases.
 */
#include "platform/services/sandbox_billing.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/services/text_for_log.h"
#include "platform/ui/event_system.h"

namespace services {
namespace {

// Mixed into the run's seed, so drawing tokens never moves the game's random sequence.
constexpr uint64_t kTokenSalt = 0x62696c6c696e672dull;

void Say(const std::string& text) {
    engine::Log::Info("Billing: " + text);
}

}  // namespace

SandboxBilling::SandboxBilling(engine::Engine& engine, PurchaseOutcome headlessOutcome)
    : SandboxBilling(engine, BillingCatalogue::Load(), headlessOutcome) {}

SandboxBilling::SandboxBilling(engine::Engine& engine, BillingCatalogue catalogue,
                               PurchaseOutcome headlessOutcome)
    : engine_(engine),
      later_(engine),
      catalogue_(std::move(catalogue)),
      headlessOutcome_(headlessOutcome),
      useSheet_(!engine::Application::isHeadless()),
      tokens_(engine::Random::Seed() ^ kTokenSalt),
      tick_(engine, engine::Phase::Input, [this] { Tick(); }) {
    file_.Load();
}

SandboxBilling::~SandboxBilling() {
    // The sheet's root outlives scenes and its buttons call back into this object, so it must not
    // stay behind.
    if (engine::GameObject* view = sheet_.Get()) engine::Destroy(view);
}

void SandboxBilling::Later(std::function<void()> call) {
    if (catalogue_.latencySeconds <= 0) return later_.Post(std::move(call));
    // Unscaled time keeps the store answering while the game's time scale is zero. With a latency
    // of 0.5, a call made at 10.0 is due at 10.5; the frame number is kept for the check in Tick.
    delayed_.push_back({engine_.time().unscaledTime + catalogue_.latencySeconds,
                        engine_.time().frameCount, std::move(call)});
}

void SandboxBilling::InitializeStore(const std::vector<std::string>& productIds) {
    // The ids are captured by value because the caller's vector may be gone when this runs.
    Later([this, productIds] {
        StoreInitResult result;
        std::vector<std::string> seen;
        for (const std::string& id : productIds) {
            // A repeated id is reported once, in the place where it first appeared.
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            seen.push_back(id);
            if (const BillingProduct* product = catalogue_.Find(id))
                result.products.push_back(*product);
            else
                result.invalidProductIds.push_back(id);
        }
        // Set before the event goes out, so a listener can call BuyProduct straight away.
        initialized_ = true;
        Say("store initialised: " + std::to_string(result.products.size()) + " products, " +
            std::to_string(result.invalidProductIds.size()) + " unknown ids");
        StoreInitialized.Invoke(result);
        // What was paid for and never delivered comes back until the game finishes it.
        if (file_.Unfinished().empty()) return;
        // Collected into a separate list first: a listener may call FinishTransaction, which
        // removes entries from file_, while the event is running.
        TransactionList again;
        for (const UnfinishedPurchase& p : file_.Unfinished())
            again.push_back({TransactionState::Purchased, p.productId, p.token, {}});
        Say("delivering " + std::to_string(again.size()) + " unfinished purchases again");
        TransactionStateChanged.Invoke(again);
    });
}

bool SandboxBilling::IsProductPurchased(const std::string& productId) const {
    return file_.Owns(productId);
}

void SandboxBilling::BuyProduct(const std::string& productId) {
    const BillingProduct* product = catalogue_.Find(productId);
    if (!initialized_) return Refuse(productId, "The store has not been initialised.");
    if (!product) return Refuse(productId, "The store does not sell this product.");
    // Also a second tap in the same frame, before the sheet is up.
    if (open_) return Refuse(productId, "Another purchase is still open.");
    // Approve records ownership and the unfinished purchase together, so an approved
    // non-consumable is normally refused here; the next check matters chiefly for the other
    // product types.
    if (product->type == ProductType::NonConsumable && file_.Owns(productId))
        return Refuse(productId, "The player already owns this product.");
    if (file_.HasUnfinished(productId))
        return Refuse(productId, "An earlier purchase of this product has not been finished yet.");
    if (std::any_of(pending_.begin(), pending_.end(),
                    [&](const Pending& p) { return p.productId == productId; }))
        return Refuse(productId, "A purchase of this product is waiting for approval.");

    open_ = productId;
    Say("purchase of " + TextForLog(productId) + " opened");
    if (useSheet_)
        ShowSheet(*product);
    else
        Later([this] { Answer(headlessOutcome_); });
}

// Leaves open_ alone, so refusing a second purchase does not disturb the one in progress. The
// failure arrives through the event in a later frame, not inside BuyProduct.
void SandboxBilling::Refuse(const std::string& productId, const std::string& why) {
    engine::Log::Warning("Billing: purchase of " + TextForLog(productId) + " refused: " + why);
    Deliver({{TransactionState::Failed, productId, {}, why}});
}

void SandboxBilling::Answer(PurchaseOutcome outcome) {
    // Only the first answer counts; a second click on the same sheet finds nothing open.
    if (!open_) return;
    // The id is taken out and open_ emptied before the sheet closes, because an open purchase
    // without a sheet is what Tick treats as cancelled.
    const std::string productId = std::move(*open_);
    open_.reset();
    CloseSheet();
    Say("purchase of " + TextForLog(productId) + ": " + std::string(ToString(outcome)));
    switch (outcome) {
        case PurchaseOutcome::Approve:
            Approve(productId);
            break;
        case PurchaseOutcome::Cancel:
            Deliver({{TransactionState::Failed, productId, {}, "The purchase was cancelled."}});
            break;
        case PurchaseOutcome::Pending:
            // The game hears Deferred now, and Tick approves the purchase once the time is up.
            // With pendingSeconds at 5, one left pending at 20.0 is approved by the first Tick at
            // 25.0 or later.
            pending_.push_back(
                {productId, engine_.time().unscaledTime + catalogue_.pendingSeconds});
            Deliver({{TransactionState::Deferred, productId, {}, {}}});
            break;
        case PurchaseOutcome::Fail:
            Deliver({{TransactionState::Failed,
                      productId,
                      {},
                      "The store could not take the payment."}});
            break;
    }
}

void SandboxBilling::Approve(const std::string& productId) {
    // Paid for: it is remembered before the game hears of it, so a kill in between loses nothing.
    const std::string token = NewToken();
    file_.AddUnfinished({productId, token});
    const BillingProduct* product = catalogue_.Find(productId);
    // Ownership goes in before the single Save below, so the file gets both records in one write.
    if (product && product->type == ProductType::NonConsumable) file_.AddOwned(productId);
    file_.Save();
    Deliver({{TransactionState::Purchased, productId, token, {}}});
}

// Does not add the catalogue's latency, and keeps listeners from running inside the call that
// caused the change.
void SandboxBilling::Deliver(TransactionList transactions) {
    later_.Post([this, transactions = std::move(transactions)] {
        TransactionStateChanged.Invoke(transactions);
    });
}

void SandboxBilling::RestorePurchases() {
    Later([this] {
        RestoreResult result;
        // Ownership is read when the delayed call runs, so a purchase approved in the meantime is
        // included. Restored entries carry no token.
        for (const std::string& id : file_.Owned())
            result.transactions.push_back({TransactionState::Restored, id, {}, {}});
        Say("restored " + std::to_string(result.transactions.size()) + " owned products");
        RestoreFinished.Invoke(result);
    });
}

bool SandboxBilling::FinishTransaction(const BillingTransaction& transaction) {
    // Product and token must both match, so finishing the same transaction twice returns false the
    // second time.
    if (!file_.RemoveUnfinished(transaction.productId, transaction.token)) {
        engine::Log::Warning("Billing: no unfinished purchase of " +
                             TextForLog(transaction.productId) + " to finish");
        return false;
    }
    const BillingProduct* product = catalogue_.Find(transaction.productId);
    if (product && product->type == ProductType::NonConsumable)
        file_.AddOwned(transaction.productId);
    file_.Save();
    Say("purchase of " + TextForLog(transaction.productId) + " finished");
    return true;
}

std::optional<std::string> SandboxBilling::OpenPurchase() const {
    return open_;
}

// Buttons already destroyed are left out, so the result can be shorter than the sheet's row of
// buttons.
std::vector<engine::ui::Button*> SandboxBilling::sheetButtons() const {
    std::vector<engine::ui::Button*> out;
    for (const auto& b : sheetButtons_)
        if (b) out.push_back(b.Get());
    return out;
}

std::string SandboxBilling::NewToken() {
    std::string token;
    do {
        char text[48];
        // The counter rises on every attempt, so a retry yields a different token whatever the
        // random bits are. The longest text is 8 + 16 + 1 + 20 = 45 characters plus the
        // terminator, which fits in 48.
        std::snprintf(text, sizeof text, "sandbox.%08x%08x.%llu", tokens_.NextBits(),
                      tokens_.NextBits(), static_cast<unsigned long long>(++tokenCount_));
        token = text;
    } while (file_.HasToken(token));  // a run with an earlier run's seed draws the same ones
    return token;
}

void SandboxBilling::ShowSheet(const BillingProduct& product) {
    CloseSheet();
    PurchaseSheetView view = BuildPurchaseSheet(product);
    sheet_.Reset(view.root);
    for (auto& [button, outcome] : view.buttons) {
        sheetButtons_.emplace_back(button);
        // The outcome is copied into the handler because `view` ends with this function.
        button->onClick.AddListener([this, outcome = outcome] { Answer(outcome); });
    }
}

void SandboxBilling::CloseSheet() {
    if (engine::GameObject* view = sheet_.Get()) engine::Destroy(view);
    sheet_.Reset();
    sheetButtons_.clear();
}

void SandboxBilling::Tick() {
    // A sheet taken off the screen from outside counts as cancelled, so a purchase never stays
    // open for good.
    if (open_ && useSheet_ && !sheet_) Answer(PurchaseOutcome::Cancel);
    // Clicks need an event system, and the current scene may have none. The one added here sits on
    // the sheet's root and goes away with it.
    if (engine::GameObject* view = sheet_.Get(); view && !engine::ui::EventSystem::current())
        view->AddComponent<engine::ui::EventSystem>();

    const double now = engine_.time().unscaledTime;
    const long frame = engine_.time().frameCount;
    std::vector<std::function<void()>> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        // The time must have come and the frame must have moved on, so even a tiny latency never
        // answers in the frame that asked.
        if (it->at <= now && it->frame < frame) {
            due.push_back(std::move(it->call));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    // Run only after the loop: a call may reach Later and append to delayed_, which would
    // invalidate the iterator.
    for (auto& call : due) call();

    std::vector<std::string> ready;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->readyAt <= now) {
            ready.push_back(std::move(it->productId));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Goes through the same Approve as a direct purchase, so the token is drawn and saved only
    // now, and Purchased follows the earlier Deferred.
    for (const std::string& id : ready) {
        Say("pending purchase of " + TextForLog(id) + " approved");
        Approve(id);
    }
}

}  // namespace services
