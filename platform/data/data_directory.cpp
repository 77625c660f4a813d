/*
 * Resolves one data directory for the whole process and remembers it behind a mutex. Set stores a
 * chosen or default path; Path fills in the default on first use if nothing was set. Join builds
 * on Path, so a later Set changes what both return from then on.
 */
#include "platform/data/data_directory.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

namespace data {
namespace {

constexpr const char* kOrganisation = "Quillmark";
constexpr const char* kApplication = "RicochetDuel";

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::filesystem::path>& Current() {
    static std::optional<std::filesystem::path> current;
    return current;
}

// A trailing separator would make equal directories compare unequal.
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
    // "/data/saves/" has an empty file name, so its parent path "/data/saves" is taken; the root
    // "/" is left as it is.
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path())
        path = path.parent_path();
    return path;
}

// SDL_GetPrefPath needs no SDL_Init; the fallback is where it would have pointed on Linux.
std::filesystem::path DefaultPath() {
    if (char* pref = SDL_GetPrefPath(kOrganisation, kApplication)) {
        std::filesystem::path path(pref);
        // SDL allocated the string, so SDL must free it; path already holds a copy.
        SDL_free(pref);
        return WithoutTrailingSeparator(path);
    }
    std::filesystem::path base;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return base / kOrganisation / kApplication;
}

bool Create(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The return value is no help here: create_directories also returns false when the directory
    // already exists, so only ec tells failure.
    if (!ec) return true;
    if (error) *error = "cannot create data directory " + path.string() + ": " + ec.message();
    return false;
}

}  // namespace

bool DataDirectory::Set(const std::filesystem::path& path, std::string* error) {
    std::lock_guard lock(Mutex());
    Current() = path.empty() ? DefaultPath() : WithoutTrailingSeparator(path);
    return Create(*Current(), error);
}

std::filesystem::path DataDirectory::Path() {
    std::lock_guard lock(Mutex());
    if (!Current()) {
        Current() = DefaultPath();
        // A failure is dropped, and later calls do not try again, since the path is already set.
        Create(*Current(), nullptr);
    }
    return *Current();
}

std::filesystem::path DataDirectory::Join(std::string_view name) {
    return Path() / name;
}

}  // namespace data
