#pragma once
// What the sandbox store remembers between runs, kept in "BillingSandbox.json" in the data
// directory:
//
//   {"owned": ["<product id>", ...],
//    "unfinished": [{"productId": "<product id>", "token": "<text>"}, ...]}
//
// Every change is written at once with an atomic replace. A file that is not JSON or not of this
// shape is kept aside with a suffix and the store starts empty; one that cannot be read right now
// is left untouched, and this run's changes stay in memory rather than being written over it.
#include <filesystem>
#include <string>
#include <vector>

namespace services {

struct UnfinishedPurchase {
    std::string productId;
    std::string token;

    template <class V>
    void Fields(V& v) {
        v("productId", productId);
        v("token", token);
    }
};

class BillingSandboxFile {
  public:
    static constexpr const char* kFileName = "BillingSandbox.json";
    static constexpr const char* kCorruptSuffix = ".corrupt";
    static constexpr size_t kMostEntries = 1000;
    static constexpr size_t kLongestText = 256;

    // Reads the file in the data directory; problems are logged.
    void Load();

    const std::vector<std::string>& Owned() const { return owned_; }
    const std::vector<UnfinishedPurchase>& Unfinished() const { return unfinished_; }
    bool Owns(const std::string& productId) const;
    bool HasUnfinished(const std::string& productId) const;
    bool HasToken(const std::string& token) const;

    void AddOwned(const std::string& productId);
    void AddUnfinished(UnfinishedPurchase purchase);
    // False when no unfinished purchase has this token and product id.
    bool RemoveUnfinished(const std::string& productId, const std::string& token);

    // False (logged) when the file could not be written, or is being left untouched.
    bool Save();

  private:
    void KeepAside(const std::string& problem);

    std::filesystem::path file_;
    std::vector<std::string> owned_;
    std::vector<UnfinishedPurchase> unfinished_;
    // Set when the file could not be read: it may hold purchases, so it is not replaced.
    std::string unreadable_;
};

}  // namespace services
