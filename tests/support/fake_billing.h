#pragma once
// A scriptable platform store. Put it in place with
//
//   auto& billing = engine().services().Provide<services::Billing>(
//       std::make_unique<testing_support::FakeBilling>());
//
// It records what the game asks for and answers only when the test says so (AnswerInit,
// Answer, Approve, AnswerRestore), always a later frame than the request. Like a phone store it
// keeps purchases unfinished until the game finishes them and delivers them again after the next
// initialisation; its Memory outlives a run, so a test hands it to the next run's fake.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/billing.h"

namespace testing_support {

class FakeBilling : public services::Billing {
  public:
    struct Memory {
        std::vector<std::string> owned;
        services::TransactionList unfinished;  // purchased, not finished
    };

    explicit FakeBilling(std::shared_ptr<Memory> memory = std::make_shared<Memory>())
        : memory(std::move(memory)) {}

    bool IsAvailable() const override { return available; }
    void InitializeStore(const std::vector<std::string>& productIds) override;
    bool IsProductPurchased(const std::string& productId) const override;
    void BuyProduct(const std::string& productId) override;
    void RestorePurchases() override;
    bool FinishTransaction(const services::BillingTransaction& transaction) override;

    // Answers the latest initialisation from the catalogue (or with an error), then delivers the
    // unfinished purchases again. False when nothing was asked.
    bool AnswerInit(const std::string& error = {});
    // Answers the open purchase: Purchased (kept unfinished until finished), Failed with the
    // error, or Deferred (approved later with Approve). False when no purchase is open.
    bool Answer(services::TransactionState state, const std::string& error = {});
    // A purchase of the product goes through now, as a pending one does when it is approved.
    services::BillingTransaction Approve(const std::string& productId);
    bool AnswerRestore(const std::string& error = {});

    const services::BillingProduct* Find(const std::string& id) const;

    std::shared_ptr<Memory> memory;
    // What the store sells; ids it does not list come back invalid.
    std::vector<services::BillingProduct> catalogue;
    bool available = true;

    std::vector<std::vector<std::string>> initRequests;
    std::vector<std::string> bought;
    int restoreRequests = 0;
    services::TransactionList finished;

  private:
    std::optional<std::string> open_;
    bool restoreAsked_ = false;
    int tokens_ = 0;
};

}  // namespace testing_support
