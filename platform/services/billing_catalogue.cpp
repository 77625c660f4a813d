/*
 * Turns catalogue JSON into a checked BillingCatalogue. Load and FromText differ only in where the
 * JSON comes from; both hand it to FromJson, which maps it onto plain structs, checks the two
 * times and then takes the products one by one. Problems are logged, not returned: a fault in the
 * whole file yields an empty catalogue with default times, while a bad product costs only itself.
 */
#include "platform/services/billing_catalogue.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/resources_json.h"
#include "platform/data/json_mapper.h"
#include "platform/services/text_for_log.h"

namespace services {
namespace {

// The strings in Fields are the JSON keys. Type stays text here so that an unknown one can be
// turned down for its own product by Unusable.
struct CatalogueEntry {
    std::string Id;
    std::string Type;
    std::string Title;
    std::string Description;
    std::string LocalizedPrice;
    std::string CurrencyCode;

    template <class V>
    void Fields(V& v) {
        v("Id", Id);
        v("Type", Type);
        v("Title", Title);
        v("Description", Description);
        v("LocalizedPrice", LocalizedPrice);
        v("CurrencyCode", CurrencyCode);
    }
};

struct CatalogueFile {
    float LatencySeconds = BillingCatalogue::kDefaultLatencySeconds;
    float PendingSeconds = BillingCatalogue::kDefaultPendingSeconds;
    std::vector<CatalogueEntry> Products;

    template <class V>
    void Fields(V& v) {
        v("LatencySeconds", LatencySeconds);
        v("PendingSeconds", PendingSeconds);
        v("Products", Products);
    }
};

void Warn(const std::string& source, const std::string& what) {
    engine::Log::Warning("Billing: " + source + ": " + what);
}

// Both ends of the range are accepted. A value outside is replaced by the fallback, not clamped: a
// latency of 90 against the limit of 60 becomes 0.25.
float InRange(float seconds, float longest, float fallback, const char* key,
              const std::string& source) {
    if (std::isfinite(seconds) && seconds >= 0 && seconds <= longest) return seconds;
    Warn(source, std::string(key) + " out of range; the default is used");
    return fallback;
}

std::optional<ProductType> TypeFromString(const std::string& name) {
    if (name == "Consumable") return ProductType::Consumable;
    if (name == "NonConsumable") return ProductType::NonConsumable;
    return std::nullopt;
}

// Why the entry cannot be sold; empty when it can.
std::string Unusable(const CatalogueEntry& e, const BillingCatalogue& so_far) {
    // Returns the first problem found. so_far holds only accepted products, so an id counts as
    // listed twice only if its earlier entry was kept. Lengths are in bytes: 256 passes, 257 does
    // not.
    if (e.Id.empty()) return "no id";
    for (const std::string* text :
         {&e.Id, &e.Title, &e.Description, &e.LocalizedPrice, &e.CurrencyCode})
        if (text->size() > BillingCatalogue::kLongestText) return "a text longer than 256 bytes";
    if (so_far.Find(e.Id)) return "id listed twice";
    if (!TypeFromString(e.Type)) return "type is neither Consumable nor NonConsumable";
    if (e.LocalizedPrice.empty() || e.CurrencyCode.empty()) return "no price";
    return {};
}

BillingCatalogue FromJson(const data::Json& json, const std::string& source) {
    BillingCatalogue catalogue;
    CatalogueFile file;
    std::string error;
    if (!data::FromJson(json, file, &error)) {
        Warn(source, "not a catalogue (" + error + "); nothing is for sale");
        return catalogue;
    }
    catalogue.latencySeconds =
        InRange(file.LatencySeconds, BillingCatalogue::kLongestLatency,
                BillingCatalogue::kDefaultLatencySeconds, "LatencySeconds", source);
    catalogue.pendingSeconds =
        InRange(file.PendingSeconds, BillingCatalogue::kLongestPending,
                BillingCatalogue::kDefaultPendingSeconds, "PendingSeconds", source);
    for (size_t i = 0; i < file.Products.size(); ++i) {
        CatalogueEntry& e = file.Products[i];
        std::string problem = Unusable(e, catalogue);
        // Tested after Unusable, so an entry's own fault is the one reported. Only accepted
        // products count towards the limit; left-out ones use up no room.
        if (problem.empty() && catalogue.products.size() == BillingCatalogue::kMostProducts)
            problem = "too many products";
        if (!problem.empty()) {
            Warn(source, "product " + std::to_string(i) + " (" + TextForLog(e.Id) +
                             ") left out: " + problem);
            continue;
        }
        // Dereferencing the type relies on Unusable having turned down unknown names. The strings
        // are moved out of the entry, so nothing may read it after this; the warning above needs
        // its id intact.
        catalogue.products.push_back({std::move(e.Id), *TypeFromString(e.Type), std::move(e.Title),
                                      std::move(e.Description), std::move(e.LocalizedPrice),
                                      std::move(e.CurrencyCode)});
    }
    return catalogue;
}

}  // namespace

const BillingProduct* BillingCatalogue::Find(const std::string& id) const {
    // The pointer leads into products and is good only until that vector changes or the catalogue
    // goes away.
    for (const BillingProduct& p : products)
        if (p.id == id) return &p;
    return nullptr;
}

BillingCatalogue BillingCatalogue::Load() {
    std::string error;
    const auto asset = engine::Resources::LoadJson(kResourcePath, &error);
    if (!asset) {
        // The bracketed reason is added only when the loader supplied one.
        Warn(kResourcePath,
             "missing" + (error.empty() ? "" : " (" + error + ")") + "; nothing is for sale");
        return {};
    }
    return FromJson(asset->json, kResourcePath);
}

BillingCatalogue BillingCatalogue::FromText(const std::string& text, const std::string& source) {
    std::string error;
    const std::optional<data::Json> json = data::Parse(text, &error);
    if (!json) {
        Warn(source, "not JSON (" + error + "); nothing is for sale");
        return {};
    }
    return FromJson(*json, source);
}

}  // namespace services
