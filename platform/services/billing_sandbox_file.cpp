/*
 * Holds the store's owned products and unfinished purchases in memory and mirrors them to one JSON
 * file. Load resets both lists, reads and checks the file, and settles whether this run may write
 * to it. The add and remove methods change memory only; nothing reaches the disk until Save writes
 * both lists together. The link between the two is unreadable_: while it holds a reason, Save
 * refuses, so a file that could not be read or moved aside is not overwritten.
 */
#include "platform/services/billing_sandbox_file.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/core/log.h"
#include "platform/data/data_directory.h"
#include "platform/data/files.h"
#include "platform/data/json_mapper.h"
#include "platform/services/text_for_log.h"

namespace services {
namespace {

// The shape of the file on disk. Load also looks for both keys by name before mapping, so a
// renamed key must change there too.
struct SandboxRecord {
    std::vector<std::string> owned;
    std::vector<UnfinishedPurchase> unfinished;

    template <class V>
    void Fields(V& v) {
        v("owned", owned);
        v("unfinished", unfinished);
    }
};

void Warn(const std::string& what) {
    engine::Log::Warning(std::string("Billing: ") + BillingSandboxFile::kFileName + ": " + what);
}

bool TooLong(const std::string& text) {
    return text.size() > BillingSandboxFile::kLongestText;
}

}  // namespace

void BillingSandboxFile::Load() {
    file_ = data::DataDirectory::Join(kFileName);
    // Everything from an earlier Load goes, including the block on writing, so the result depends
    // only on the file as it is now.
    owned_.clear();
    unfinished_.clear();
    unreadable_.clear();

    std::string error;
    const data::PathState state = data::ProbePath(file_, &error);
    // No file is a normal first start: the lists stay empty, no warning is logged, and Save can
    // create it.
    if (state == data::PathState::Absent) return;
    std::optional<std::string> text;
    // Any state but Present leaves text empty, so a failed probe and a failed read end in the same
    // branch below.
    if (state == data::PathState::Present) text = data::ReadFile(file_, &error);
    if (!text) {
        // Nothing was read, so nothing says the file is bad.
        unreadable_ = error;
        Warn(
            "could not be read; it is left untouched and this run's purchases are not "
            "written: " +
            error);
        return;
    }

    // From here on the file has been read, so a fault lies in its content and KeepAside deals with
    // it.
    const std::optional<data::Json> json = data::Parse(*text, &error);
    if (!json) return KeepAside(error);
    // Both lists must be there: a file that lacks one was not written by the store.
    if (!json->is_object() || !json->contains("owned") || !json->contains("unfinished"))
        return KeepAside("not an object with \"owned\" and \"unfinished\"");
    SandboxRecord record;
    if (!data::FromJson(*json, record, &error)) return KeepAside(error);

    for (size_t i = 0; i < record.owned.size(); ++i) {
        const std::string& id = record.owned[i];
        // Each id is checked against those already kept, so the first of a pair survives: "a", "",
        // "a" keeps one "a" and drops entries 1 and 2, numbered as in the file. Dropped entries
        // are also gone from the file after the next Save.
        const char* problem = id.empty()                      ? "no product id"
                              : TooLong(id)                   ? "product id too long"
                              : Owns(id)                      ? "listed twice"
                              : owned_.size() == kMostEntries ? "too many entries"
                                                              : nullptr;
        if (problem) {
            Warn("owned " + std::to_string(i) + " dropped: " + problem);
            continue;
        }
        owned_.push_back(id);
    }
    for (size_t i = 0; i < record.unfinished.size(); ++i) {
        UnfinishedPurchase& p = record.unfinished[i];
        // Only the token has to be unique. Two unfinished purchases of the same product are both
        // kept, as a consumable can be bought again.
        const char* problem = p.productId.empty()                        ? "no product id"
                              : p.token.empty()                          ? "no token"
                              : TooLong(p.productId) || TooLong(p.token) ? "text too long"
                              : HasToken(p.token)                        ? "token used twice"
                              : unfinished_.size() == kMostEntries       ? "too many entries"
                                                                         : nullptr;
        if (problem) {
            Warn("unfinished " + std::to_string(i) + " dropped: " + problem);
            continue;
        }
        unfinished_.push_back(std::move(p));
    }
}

// Called by Load while both lists are still empty. A successful rename leaves unreadable_ empty,
// so Save may start a new file under the old name; a failed one fills it and blocks writing for
// this run.
void BillingSandboxFile::KeepAside(const std::string& problem) {
    const std::filesystem::path target = data::KeepAsidePath(file_, kCorruptSuffix);
    std::string error;
    const std::string line = "holds no usable purchases (" + TextForLog(problem) + ")";
    if (data::RenameFile(file_, target, &error)) {
        Warn(line + "; kept aside as " + target.filename().string() + ", the store starts empty");
    } else {
        // It could not be moved, so writing over it would lose it: it is left as it is.
        unreadable_ = error;
        Warn(line + "; it could not be moved aside and is left untouched: " + error);
    }
}

bool BillingSandboxFile::Owns(const std::string& productId) const {
    return std::find(owned_.begin(), owned_.end(), productId) != owned_.end();
}

bool BillingSandboxFile::HasUnfinished(const std::string& productId) const {
    return std::any_of(unfinished_.begin(), unfinished_.end(),
                       [&](const UnfinishedPurchase& p) { return p.productId == productId; });
}

bool BillingSandboxFile::HasToken(const std::string& token) const {
    return std::any_of(unfinished_.begin(), unfinished_.end(),
                       [&](const UnfinishedPurchase& p) { return p.token == token; });
}

// Adding a product that is already owned changes nothing, which keeps the list free of the
// duplicates Load would drop.
void BillingSandboxFile::AddOwned(const std::string& productId) {
    if (!Owns(productId)) owned_.push_back(productId);
}

// Nothing is checked here. The caller must bring a product id and a token that are non-empty,
// within kLongestText, and a token not yet in the list, or the next Load drops the entry.
void BillingSandboxFile::AddUnfinished(UnfinishedPurchase purchase) {
    unfinished_.push_back(std::move(purchase));
}

// Product and token must both match, so a token presented with another product's id removes
// nothing. On false the list is unchanged.
bool BillingSandboxFile::RemoveUnfinished(const std::string& productId, const std::string& token) {
    const auto it = std::find_if(
        unfinished_.begin(), unfinished_.end(),
        [&](const UnfinishedPurchase& p) { return p.token == token && p.productId == productId; });
    if (it == unfinished_.end()) return false;
    unfinished_.erase(it);
    return true;
}

// False means the file was not written; the lists in memory keep their changes either way. Each
// call writes the full record, so a later successful Save also covers what a failed one missed.
bool BillingSandboxFile::Save() {
    if (!unreadable_.empty()) return false;  // said once, when it was loaded
    // The path is still empty if Save runs before any Load.
    if (file_.empty()) file_ = data::DataDirectory::Join(kFileName);
    const SandboxRecord record{owned_, unfinished_};
    std::string error;
    if (!data::WriteFileAtomic(file_, data::ToJsonText(record), &error)) {
        engine::Log::Error(std::string("Billing: ") + kFileName +
                           " could not be written: " + error);
        return false;
    }
    return true;
}

}  // namespace services
