/*
 * Stores creatives below a root folder, tells whether a stored one is still young enough to use,
 * and removes folders of projects that are no longer listed. EnsureProjectDirectory has to succeed
 * before WriteCreative, which creates no folders itself. File types are read through TypeOf, which
 * looks at the name itself and not at a link's target. There is no shared state: the disk is the
 * only record, and failures come back as text or an empty value.
 */
#include "houseads/creative_cache.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

#include "kit/settings/server_settings.h"
#include "platform/data/data_directory.h"
#include "platform/data/files.h"

namespace Quillmark::OrvoAds {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreativeBase = "/orvoads/ads/";

// When the status cannot be read the type is none or not_found, so a failed look never passes for
// a directory or a regular file.
fs::file_type TypeOf(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type();
}

// Removes a folder and what it holds without ever following a link: a link inside is removed
// as itself, never what it points to.
bool RemoveTree(const fs::path& dir, std::string* error) {
    std::error_code ec;
    // The names are gathered before anything is removed, because deleting entries while a
    // directory_iterator is open leaves it unspecified whether they still show up.
    std::vector<fs::path> children;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        children.push_back(it->path());
    // Covers both a folder that would not open and a listing that broke off midway; nothing has
    // been removed yet at this point.
    if (ec) {
        *error = "cannot list " + dir.string() + ": " + ec.message();
        return false;
    }
    for (const fs::path& child : children) {
        if (TypeOf(child) == fs::file_type::directory) {
            // The first failure ends the whole removal, so a tree may be left partly emptied.
            if (!RemoveTree(child, error)) return false;
        } else if (!fs::remove(child, ec) && ec) {
            *error = "cannot remove " + child.string() + ": " + ec.message();
            return false;
        }
    }
    // fs::remove returns false without an error when the name is already gone. That counts as
    // success, both here and for the children above.
    if (!fs::remove(dir, ec) && ec) {
        *error = "cannot remove " + dir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

fs::path CreativeCache::Root() {
    return data::DataDirectory::Path();
}

fs::path CreativeCache::CachePath(std::string_view link) {
    // Joining with an absolute path would discard the root, which is why the link has to be
    // checked beforehand.
    return Root() / fs::path(link);
}

std::string CreativeCache::DownloadUrl(std::string_view link) {
    return Lumora::Settings::ServerSettings::Url(kCreativeBase) + std::string(link);
}

bool CreativeCache::FileExists(const fs::path& path) {
    return TypeOf(path) == fs::file_type::regular;
}

std::optional<double> CreativeCache::HoursSinceWritten(const fs::path& path) {
    std::error_code ec;
    const auto written = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    const auto age = fs::file_time_type::clock::now() - written;
    // The ratio makes the unit one hour, with fractions kept: 90 minutes gives 1.5.
    return std::chrono::duration<double, std::ratio<3600>>(age).count();
}

bool CreativeCache::IsCachedAndFresh(const fs::path& path) {
    if (!FileExists(path)) return false;
    const auto hours = HoursSinceWritten(path);
    // An age that cannot be told counts as stale, and so does exactly 168 hours.
    return hours && IsFileFresh(*hours);
}

bool CreativeCache::EnsureProjectDirectory(const fs::path& root, int32_t project,
                                           std::string* error) {
    const fs::path dir = root / std::to_string(project);
    switch (TypeOf(dir)) {
        case fs::file_type::directory:
            break;
        case fs::file_type::not_found: {
            std::error_code ec;
            // create_directory also returns false, with no error, when the folder appeared since
            // the check above; that is fine too.
            if (!fs::create_directory(dir, ec) && ec) {
                *error = "cannot create " + dir.string() + ": " + ec.message();
                return false;
            }
            // A folder just created holds no leftovers, so the sweep below is skipped.
            return true;
        }
        case fs::file_type::symlink:
            *error = dir.string() + " is a symbolic link, not the project's own folder";
            return false;
        default:
            *error = dir.string() + " is not a folder";
            return false;
    }
    std::string ignored;
    // Clearing leftovers is a courtesy: its error is dropped, and the folder stays usable.
    data::RemoveStaleTempFiles(dir, &ignored);
    return true;
}

bool CreativeCache::WriteCreative(const fs::path& root, std::string_view link,
                                  std::string_view body, std::string* error) {
    const fs::path relative(link);
    fs::path at = root;
    auto it = relative.begin();
    // Stops before the last component, the file name. For "12/a/b.png" it checks root/12 and
    // root/12/a. The link must not be empty, since the first step is taken before any test.
    for (auto next = std::next(it); next != relative.end(); it = next, ++next) {
        at /= *it;
        if (TypeOf(at) != fs::file_type::directory) {
            *error = at.string() + " is not a folder of the cache";
            return false;
        }
    }
    return data::WriteFileAtomic(root / relative, body, error);
}

std::optional<int32_t> CreativeCache::ParseProjectFolder(std::string_view name) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!name.empty() && space(name.front())) name.remove_prefix(1);
    while (!name.empty() && space(name.back())) name.remove_suffix(1);
    bool negative = false;
    if (!name.empty() && (name.front() == '+' || name.front() == '-')) {
        negative = name.front() == '-';
        name.remove_prefix(1);
    }
    // At least one digit must remain and nothing else may, so "-", "--5" and "12a" are no project
    // folders.
    if (name.empty() ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Read with the sign so that -2147483648 fits.
    const std::string text = (negative ? "-" : "") + std::string(name);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits that do not fit, such as 2147483648, end here with result_out_of_range.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

CreativeCache::CleanReport CreativeCache::CleanExtraAds(const fs::path& root,
                                                        const std::vector<int32_t>& projects) {
    CleanReport report;
    // Listing finishes before the first removal, so the iterator never walks a folder that is
    // being changed.
    std::vector<std::pair<fs::path, int32_t>> folders;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // symlink_status: a link named like a project is not a folder of the cache.
        if (TypeOf(it->path()) != fs::file_type::directory) continue;
        if (auto number = ParseProjectFolder(it->path().filename().string()))
            folders.emplace_back(it->path(), *number);
    }
    // A listing error does not stop the cleaning: folders found before it are still handled.
    if (ec) report.errors.push_back("cannot list " + root.string() + ": " + ec.message());
    for (const auto& [folder, number] : folders) {
        // Numbers are compared, not names, so a folder "007" is kept when project 7 is listed.
        // With an empty list every project folder goes.
        if (std::find(projects.begin(), projects.end(), number) != projects.end()) continue;
        std::string error;
        if (RemoveTree(folder, &error))
            report.removed.push_back(folder.filename().string());
        else
            report.errors.push_back(error);
    }
    return report;
}

}  // namespace Quillmark::OrvoAds
