#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace data {

// Writes content to a uniquely named temporary file in the target's directory, flushes it to the
// disk when flush is true, and renames it over the target, so a crash leaves either the old file
// or the new one, never half a file. On failure the temporary file is removed, the old file is
// untouched, and *error says what went wrong.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content,
                     std::string* error, bool flush = true);

// The whole file, byte for byte.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error);

// A file that is already absent counts as removed.
bool RemoveFile(const std::filesystem::path& path, std::string* error);

// Replaces `to` if it exists.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* error);

// Whether something is at a path. Unknown when the question itself fails (a link loop, a
// directory that may not be searched, an I/O error): then *error says why, and the caller must
// not take the path for absent.
enum class PathState { Absent, Present, Unknown };
PathState ProbePath(const std::filesystem::path& path, std::string* error);

// Where a damaged file is kept aside: `path` + `suffix`, numbered ("-1", "-2", …) when an earlier
// damaged file is already kept there, so that one is not lost either.
std::filesystem::path KeepAsidePath(const std::filesystem::path& path, std::string_view suffix);

// Removes the temporary files that WriteFileAtomic leaves behind when the process dies
// mid-write, in dir only (not below it). Only regular files named exactly as the writer names
// them are touched, never a link; a file of a live writer (another process, or a write in flight
// in this one) is kept. Returns how many were removed; *error holds the last failure, if any.
int RemoveStaleTempFiles(const std::filesystem::path& dir, std::string* error);

}  // namespace data
