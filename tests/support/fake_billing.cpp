/*
 * Plays the platform store in two halves: the game's requests are only noted, and the test's
 * answers raise the events. A purchase enters the shared memory as unfinished and leaves it when
 * the game finishes it, at which point a non-consumable becomes owned. Ownership then drives both
 * the purchased query and what a restore returns.
 */
#include "support/fake_billing.h"

#include <algorithm>

namespace testing_support {

using services::BillingTransaction;
using services::TransactionState;

void FakeBilling::InitializeStore(const std::vector<std::string>& productIds) {
    initRequests.push_back(productIds);
}

bool FakeBilling::IsProductPurchased(const std::string& productId) const {
    return std::find(memory->owned.begin(), memory->owned.end(), productId) != memory->owned.end();
}

void FakeBilling::BuyProduct(const std::string& productId) {
    bought.push_back(productId);
    // Only one purchase is open at a time; a later request replaces an unanswered one.
    open_ = productId;
}

void FakeBilling::RestorePurchases() {
    ++restoreRequests;
    restoreAsked_ = true;
}

const services::BillingProduct* FakeBilling::Find(const std::string& id) const {
    for (const auto& p : catalogue)
        if (p.id == id) return &p;
    return nullptr;
}

bool FakeBilling::FinishTransaction(const BillingTransaction& transaction) {
    auto& list = memory->unfinished;
    const auto it = std::find_if(list.begin(), list.end(), [&](const BillingTransaction& t) {
        return t.token == transaction.token && t.productId == transaction.productId;
    });
    // An unknown or already finished transaction is refused and not recorded again.
    if (it == list.end()) return false;
    list.erase(it);
    const services::BillingProduct* product = Find(transaction.productId);
    // Consumables never become owned, so a restore cannot bring them back; nor do products absent
    // from the catalogue.
    if (product && product->type == services::ProductType::NonConsumable &&
        !IsProductPurchased(transaction.productId))
        memory->owned.push_back(transaction.productId);
    finished.push_back(transaction);
    return true;
}

bool FakeBilling::AnswerInit(const std::string& error) {
    // The request stays on record, so the same one can be answered again, for example with an
    // error and then with success.
    if (initRequests.empty()) return false;
    services::StoreInitResult result;
    result.error = error;
    if (error.empty())
        for (const std::string& id : initRequests.back()) {
            if (const services::BillingProduct* p = Find(id))
                result.products.push_back(*p);
            else
                result.invalidProductIds.push_back(id);
        }
    StoreInitialized.Invoke(result);
    if (error.empty() && !memory->unfinished.empty()) {
        // A copy, because a listener may finish transactions during the event and so erase from
        // the original list.
        const services::TransactionList again = memory->unfinished;
        TransactionStateChanged.Invoke(again);
    }
    return true;
}

BillingTransaction FakeBilling::Approve(const std::string& productId) {
    BillingTransaction t{
        TransactionState::Purchased, productId, "fake-token-" + std::to_string(++tokens_), {}};
    // Stored before the event, so a listener can finish the purchase from inside it.
    memory->unfinished.push_back(t);
    TransactionStateChanged.Invoke({t});
    return t;
}

bool FakeBilling::Answer(TransactionState state, const std::string& error) {
    if (!open_) return false;
    const std::string id = *open_;
    // Closed before the event, so a purchase begun by a listener stays open for the next answer.
    open_.reset();
    if (state == TransactionState::Purchased)
        Approve(id);
    else
        TransactionStateChanged.Invoke({{state, id, {}, error}});
    return true;
}

bool FakeBilling::AnswerRestore(const std::string& error) {
    if (!restoreAsked_) return false;
    // One answer serves all restore requests made since the last one.
    restoreAsked_ = false;
    services::RestoreResult result;
    result.error = error;
    if (error.empty())
        for (const std::string& id : memory->owned)
            result.transactions.push_back({TransactionState::Restored, id, {}, {}});
    RestoreFinished.Invoke(result);
    return true;
}

}  // namespace testing_support
