#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace data {

// The persistent data directory: save file, preferences, caches. By default the per-user
// directory that SDL names for the game; --data-dir overrides it.
class DataDirectory {
  public:
    // Uses path from now on and creates it. An empty path goes back to the default location.
    // False (with *error) when the directory cannot be created; the path is still used.
    static bool Set(const std::filesystem::path& path, std::string* error = nullptr);

    // Created when it is set or first resolved.
    static std::filesystem::path Path();

    static std::filesystem::path Join(std::string_view name);
};

}  // namespace data
