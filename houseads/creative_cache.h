#pragma once
// The creative cache: every creative lives at the data directory joined with its link, inside a
// folder named by its project id, and is good for seven days after it was written. The data
// directory holds other files too (the save file, the preferences), so the cache writes only
// below a project's own folder, never through a symbolic link, and removes only folders whose
// names are project ids.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark::OrvoAds {

class CreativeCache {
  public:
    // A creative written this many hours ago or longer is fetched again.
    static constexpr double kFreshHours = 168;

    // The persistent data directory.
    static std::filesystem::path Root();
    // Where a creative of this (checked) link is kept.
    static std::filesystem::path CachePath(std::string_view link);
    // "/orvoads/ads/" on the configuration server, followed by the link unchanged.
    static std::string DownloadUrl(std::string_view link);

    // A regular file, not a link or a folder, is at the path.
    static bool FileExists(const std::filesystem::path& path);
    static bool IsFileFresh(double hours) { return hours < kFreshHours; }
    // Hours from the file's last write to now on the local clock; none when it cannot be told.
    static std::optional<double> HoursSinceWritten(const std::filesystem::path& path);
    // Present, written by us and younger than seven days.
    static bool IsCachedAndFresh(const std::filesystem::path& path);

    // Creates root/<project> when missing; false (with *error) when the name is taken by
    // anything but a real folder. Leftovers of a download killed mid-write are cleared there.
    static bool EnsureProjectDirectory(const std::filesystem::path& root, int32_t project,
                                       std::string* error);
    // Writes the whole body to root/link through a temporary file and a rename, so a reader
    // never sees half a creative. Refused when a folder on the way is a link or is missing.
    static bool WriteCreative(const std::filesystem::path& root, std::string_view link,
                              std::string_view body, std::string* error);

    // A folder name that reads as a 32-bit signed decimal number (optional sign, white space
    // around it allowed).
    static std::optional<int32_t> ParseProjectFolder(std::string_view name);

    struct CleanReport {
        std::vector<std::string> removed;  // folder names, in listing order
        std::vector<std::string> errors;
    };
    // Removes, with their contents, the folders directly under root whose names read as project
    // ids not in `projects`. Links are never followed: a link is neither a folder to clean nor a
    // way into one.
    static CleanReport CleanExtraAds(const std::filesystem::path& root,
                                     const std::vector<int32_t>& projects);
};

}  // namespace Quillmark::OrvoAds
