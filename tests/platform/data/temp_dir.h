/*
 * Gives a test a scratch directory that lives as long as the object. The destructor adds owner
 * permissions on the way down, then deletes the tree; copying is disabled because two owners would
 * both delete it.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace data::testing {

// A fresh directory under the system temp directory, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ricochet-data-XXXXXX");
        // mkdtemp overwrites the six X's in place, hence the mutable string. If it fails, path_
        // stays empty.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        // The error_code overloads keep a failed cleanup from throwing out of the destructor.
        std::error_code ec;
        // Tests may leave read-only directories behind; make them removable first.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace data::testing
