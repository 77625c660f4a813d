/*
 * Runs the creative cache against real temporary folders: which folder names stand for a project,
 * what a cleaning deletes, where a file may be written and how long it counts as fresh. Name
 * reading and cleaning belong together, since a folder whose name gives no number is left alone.
 * Several cases plant symbolic links to a second folder and then look there, to show that neither
 * deleting nor writing reaches outside the cache.
 */
#include "houseads/creative_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "support/temp_dir.h"

using namespace Quillmark::OrvoAds;
using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;
namespace fs = std::filesystem;

namespace {

// No value means that the name does not stand for a project.
struct FolderCase {
    const char* name;
    std::optional<int32_t> value;
};

TEST(CreativeCacheTest, FolderNamesReadAsThirtyTwoBitNumbers) {
    // White space around the number and a single sign are accepted, but the rest must be decimal
    // digits to the end. 2147483647 is the largest value that fits; one more gives no value
    // instead of wrapping to a negative project.
    const std::vector<FolderCase> cases = {
        {"40", 40},
        {"-5", -5},
        {"+7", 7},
        {" 12\t", 12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"12a", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreativeCache::ParseProjectFolder(c.name), c.value) << '"' << c.name << '"';
}

TEST(CreativeCacheTest, CleaningRemovesOnlyFoldersOfProjectsNoLongerPromoted) {
    TempDir root;
    for (const char* dir : {"40", "17", "12", "12a", "abc", " 9 ", "12/sub"})
        fs::create_directories(root / dir);
    WriteText(root / "12" / "icon.png", "x");
    WriteText(root / "12" / "sub" / "deep.png", "x");
    WriteText(root / "40" / "icon.png", "keep");
    WriteText(root / "SavedGame.json", "{}");
    WriteText(root / "99", "a file named like a project");
    // A link named like a stale project, and a link inside a stale folder, both leading out.
    TempDir outside;
    WriteText(outside / "precious.txt", "mine");
    fs::create_directory_symlink(outside.path(), root / "13");
    fs::create_directory_symlink(outside.path(), root / "12" / "escape");

    // " 9 " reads as 9, which is not in the list, so it goes and is reported under its name on
    // disk, spaces included. "99" is also an unlisted number but a plain file, so it stays.
    const auto report = CreativeCache::CleanExtraAds(root.path(), {40, 17});
    EXPECT_THAT(report.errors, testing::IsEmpty());
    EXPECT_THAT(report.removed, testing::UnorderedElementsAre("12", " 9 "));
    EXPECT_FALSE(fs::exists(root / "12"));
    EXPECT_FALSE(fs::exists(root / " 9 "));
    for (const char* kept : {"40/icon.png", "17", "12a", "abc", "SavedGame.json", "99"})
        EXPECT_TRUE(fs::exists(root / kept)) << kept;
    EXPECT_TRUE(fs::is_symlink(root / "13"));
    // The link inside folder 12 went with that folder, yet what it pointed to is untouched: the
    // deletion removes links and does not follow them.
    EXPECT_EQ(ReadText(outside / "precious.txt"), "mine");
}

TEST(CreativeCacheTest, AnEmptyCatalogueRemovesEveryProjectFolder) {
    TempDir root;
    for (const char* dir : {"1", "2", "notes"}) fs::create_directories(root / dir);
    // An empty list is taken at its word as nothing promoted, not as an unknown list, so a caller
    // without a valid list must not pass one.
    const auto report = CreativeCache::CleanExtraAds(root.path(), {});
    EXPECT_THAT(report.removed, testing::UnorderedElementsAre("1", "2"));
    EXPECT_TRUE(fs::exists(root / "notes"));
}

TEST(CreativeCacheTest, WritesLandOnlyInRealFoldersOfTheCache) {
    TempDir root, outside;
    std::string error;
    // The folder has to exist before a creative is written: WriteCreative does not make missing
    // folders, as the "40/none" case below shows.
    ASSERT_TRUE(CreativeCache::EnsureProjectDirectory(root.path(), 40, &error)) << error;
    EXPECT_TRUE(fs::is_directory(root / "40"));
    ASSERT_TRUE(CreativeCache::WriteCreative(root.path(), "40/icon.png", "bytes", &error)) << error;
    EXPECT_EQ(ReadText(root / "40" / "icon.png"), "bytes");

    // A project folder that is a link to elsewhere is not the project's folder.
    fs::create_directory_symlink(outside.path(), root / "41");
    EXPECT_FALSE(CreativeCache::EnsureProjectDirectory(root.path(), 41, &error));
    EXPECT_FALSE(CreativeCache::WriteCreative(root.path(), "41/icon.png", "bytes", &error));
    fs::create_directory_symlink(outside.path(), root / "40" / "sub");
    EXPECT_FALSE(CreativeCache::WriteCreative(root.path(), "40/sub/icon.png", "bytes", &error));
    // Looks at the target of both links, because a refused call could still have left a file there
    // before failing.
    EXPECT_TRUE(fs::is_empty(outside.path()));
    // A file where the folder should be, and a folder missing on the way.
    WriteText(root / "42", "file");
    EXPECT_FALSE(CreativeCache::EnsureProjectDirectory(root.path(), 42, &error));
    EXPECT_FALSE(CreativeCache::WriteCreative(root.path(), "40/none/icon.png", "bytes", &error));

    // A creative left as a link is replaced by the written file, never written through.
    WriteText(outside / "target", "theirs");
    fs::create_symlink(outside / "target", root / "40" / "linked.png");
    ASSERT_TRUE(CreativeCache::WriteCreative(root.path(), "40/linked.png", "ours", &error));
    EXPECT_EQ(ReadText(outside / "target"), "theirs");
    EXPECT_FALSE(fs::is_symlink(root / "40" / "linked.png"));
}

TEST(CreativeCacheTest, FreshnessEndsAtSevenDays) {
    TempDir root;
    const fs::path file = root / "icon.png";
    WriteText(file, "x");
    // Moves the file's write time back by the given hours. The check runs slightly later, so a
    // file set to 168 hours is by then at least that old, while 167 leaves an hour to spare.
    const auto age = [&](double hours) {
        fs::last_write_time(file, fs::file_time_type::clock::now() -
                                      std::chrono::duration_cast<fs::file_time_type::duration>(
                                          std::chrono::duration<double, std::ratio<3600>>(hours)));
    };
    age(167);
    EXPECT_TRUE(CreativeCache::IsCachedAndFresh(file));
    age(168);
    EXPECT_FALSE(CreativeCache::IsCachedAndFresh(file));
    // Seven days are 168 hours, and the limit itself is already stale.
    EXPECT_TRUE(CreativeCache::IsFileFresh(167.999));
    EXPECT_FALSE(CreativeCache::IsFileFresh(168.0));
    EXPECT_FALSE(CreativeCache::IsCachedAndFresh(root / "absent.png"));
    EXPECT_FALSE(CreativeCache::IsCachedAndFresh(root.path())) << "a folder is no creative";
}

}  // namespace
