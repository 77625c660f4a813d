/*
 * Recognises error replies by searching them for fixed words, writes prefixed log lines, and
 * locates and reads the project metadata file. The Show methods all go through Channel, which
 * checks the per-engine EnableLogs switch at every call. Both reply tests share ContainsAny, and
 * GetMeta reads the path that GetSavePath builds.
 */
#include "kit/shared/shared_utils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/data/files.h"

namespace Quillmark::Shared {
namespace {

// Only the text is lower-cased, so the words must be given in lower case. Matches are substrings:
// "Invalidated" counts as "invalid". The unsigned char parameter matters because std::tolower is
// undefined for most negative values.
bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

void Channel(std::string_view prefix, std::string_view message) {
    if (!SharedUtils::EnableLogs) return;
    std::string line(prefix);
    line += message;
    engine::Log::Info(line);
}

}  // namespace

// With ignore set, "Login failed" is no error, yet "Invalid login, failed" still is.
bool SharedUtils::HasError_Lumo(std::string_view query, bool ignore) {
    if (ContainsAny(query, {"sorry", "invalid", "mismatch"})) return true;
    return !ignore && ContainsAny(query, {"failed"});
}

bool SharedUtils::HasError_AL(std::string_view query) {
    return ContainsAny(query, {"sorry", "invalid", "mismatch", "failed"});
}

void SharedUtils::ShowMessage_Lumo(std::string_view m) {
    Channel("Lumora: ", m);
}
void SharedUtils::ShowWarning_Lumo(std::string_view m) {
    Channel("Lumora: ", m);
}
void SharedUtils::ShowError_Lumo(std::string_view m) {
    Channel("Lumora: ", m);
}
void SharedUtils::ShowMessage_AL(std::string_view m) {
    Channel("Coinwright: ", m);
}
void SharedUtils::ShowWarning_AL(std::string_view m) {
    Channel("Coinwright: ", m);
}
void SharedUtils::ShowError_AL(std::string_view m) {
    Channel("Coinwright: ", m);
}

std::string SharedUtils::GetSavePath() {
    // The application's data folder is the working directory's "Assets" in the authoring tool;
    // its parent holds "ProjectSettings".
    // A working directory that is gone must not throw; the relative path then simply fails to open.
    std::error_code ec;
    // From /work/game the result is /work/game/ProjectSettings/ProjectMeta.asset; after an error
    // current_path returns an empty path, which leaves ProjectSettings/ProjectMeta.asset.
    const auto dataFolder = std::filesystem::current_path(ec) / "Assets";
    return (dataFolder.parent_path() / "ProjectSettings" / "ProjectMeta.asset").string();
}

// An unreadable file and text that does not map both give nullopt, and the reason is dropped.
std::optional<ProjectMeta> SharedUtils::GetMeta() {
    std::string error;
    auto text = data::ReadFile(GetSavePath(), &error);
    if (!text) return std::nullopt;
    ProjectMeta meta;
    if (!data::FromJsonText(*text, meta, &error)) return std::nullopt;
    return meta;
}

}  // namespace Quillmark::Shared
