/*
 * Exercises the process-wide data directory: a test calls Set with a path under its own temporary
 * directory, then checks the file system and the paths that come back. The setting is static and
 * not restored here, so a test must call Set before relying on Path or Join.
 */
#include "platform/data/data_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using data::DataDirectory;
using testing_support::TempDir;

TEST(DataDirectoryTest, SetCreatesTheDirectoryAndJoinNamesFilesInIt) {
    TempDir temp;
    const fs::path dir = temp / "deep" / "data";
    std::string error;
    // Neither "deep" nor "data" exists yet, so Set has to create the whole chain.
    ASSERT_TRUE(DataDirectory::Set(dir.string() + "/", &error)) << error;

    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(DataDirectory::Path(), dir);  // a trailing separator is not part of the name
    EXPECT_EQ(DataDirectory::Join("Preferences.json"), dir / "Preferences.json");
}

TEST(DataDirectoryTest, SetReportsADirectoryThatCannotBeCreated) {
    TempDir temp;
    std::ofstream(temp / "file") << "x";
    std::string error;
    EXPECT_FALSE(DataDirectory::Set(temp / "file" / "data", &error));
    EXPECT_NE(error.find("file/data"), std::string::npos) << error;
}

// Restores an environment variable when the test ends.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied before setenv, which may invalidate the pointer from getenv. An unset variable
        // leaves old_ empty, so the destructor unsets it again.
        if (const char* old = ::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirectoryTest, DefaultIsThePerUserDirectoryOfTheGame) {
    TempDir temp;
    // Declared after temp, so the variable is restored before the directory goes away.
    ScopedEnv xdg("XDG_DATA_HOME", temp.path().string());
    ASSERT_TRUE(DataDirectory::Set({}));

    const fs::path expected = temp / "Quillmark" / "RicochetDuel";
    EXPECT_EQ(DataDirectory::Path(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(DataDirectory::Join("save.json"), expected / "save.json");
}

}  // namespace
