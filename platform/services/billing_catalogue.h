#pragma once
// What the sandbox store sells, packaged at "Services/BillingCatalogue" as the products a store
// console would hold:
//
//   {"LatencySeconds": 0.25, "PendingSeconds": 5,
//    "Products": [{"Id": "com.example.removeads", "Type": "NonConsumable", "Title": "Remove Ads",
//                  "Description": "...", "LocalizedPrice": "$2.99", "CurrencyCode": "USD"}]}
//
// A product that cannot be sold (no id, an id given twice, an unknown type, no price) is left out
// with a warning; a missing or unreadable asset leaves the store with nothing to sell.
#include <string>
#include <vector>

#include "platform/services/billing.h"

namespace services {

struct BillingCatalogue {
    static constexpr const char* kResourcePath = "Services/BillingCatalogue";
    static constexpr size_t kMostProducts = 256;
    static constexpr size_t kLongestText = 256;
    static constexpr float kDefaultPendingSeconds = 5.f;
    static constexpr float kLongestPending = 3600.f;
    static constexpr float kDefaultLatencySeconds = 0.25f;
    static constexpr float kLongestLatency = 60.f;

    std::vector<BillingProduct> products;
    // How long the store takes to answer a request (initialise, restore, a headless purchase),
    // in real time; 0 answers on the next frame.
    float latencySeconds = kDefaultLatencySeconds;
    // How long a pending purchase waits, in real time, before it is approved.
    float pendingSeconds = kDefaultPendingSeconds;

    const BillingProduct* Find(const std::string& id) const;

    // The packaged asset; problems are logged.
    static BillingCatalogue Load();
    // The same from JSON text (tests); `source` names it in the warnings.
    static BillingCatalogue FromText(const std::string& text, const std::string& source);
};

}  // namespace services
