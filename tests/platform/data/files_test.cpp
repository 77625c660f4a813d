/*
 * Tests the file helpers against the real file system: atomic replacement, reading, renaming,
 * removal, probing and the clean-up of leftover temporary files. A test builds a state in its own
 * temporary directory, calls the helpers, then compares contents through Get and directory
 * listings through Names. The listing is what reveals a temporary file left behind by a finished
 * or failed write. The failing writes share one parameterized body and differ in how they prepare
 * the directory. One test also lowers a process-wide resource limit and has to put it back before
 * it checks anything.
 */
#include "platform/data/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TempDir;

void Put(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A failed read becomes a marker text that holds the error, so a comparison with the expected
// content fails and prints the reason. ReadFile is sequenced before the argument of value_or, so
// error is already filled when the marker is built.
std::string Get(const fs::path& path) {
    std::string error;
    return data::ReadFile(path, &error).value_or("<unreadable: " + error + ">");
}

// With the error_code overload, a directory that cannot be opened gives an empty set instead of an
// exception. The failing-write cases with a missing parent, or a file as parent, depend on this.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(FilesTest, WriteReplacesContentByteForByteAndLeavesOnlyTheTarget) {
    TempDir dir;
    const fs::path file = dir / "save.json";
    // The explicit length keeps the embedded NUL; without it the string would end after "a".
    const std::string binary("a\0b\r\n\xff", 6);

    // The longer text goes first: 6 bytes then replace 21 characters, so a tail left from the old
    // content would show.
    for (const std::string& content : {std::string("first version, longer"), binary}) {
        for (bool flush : {true, false}) {
            std::string error;
            ASSERT_TRUE(data::WriteFileAtomic(file, content, &error, flush)) << error;
            EXPECT_EQ(Get(file), content);
        }
    }
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"save.json"});
}

TEST(FilesTest, ReplacementKeepsThePermissionsOfTheOldFile) {
    TempDir dir;
    const fs::path file = dir / "private.json";
    Put(file, "old");
    // Mode 0600 is narrower than the 0644 a new file gets under the common umask 022, so a
    // replacement that took the default mode would be noticed.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    std::string error;
    ASSERT_TRUE(data::WriteFileAtomic(file, "new", &error)) << error;
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// Each case prepares a directory in which the write must fail and returns the target path.
struct FailingWrite {
    const char* name;
    std::function<fs::path(const TempDir&)> prepare;
    bool needsNonRoot = false;
};

void PrintTo(const FailingWrite& c, std::ostream* os) {
    *os << c.name;
}

class FilesFailingWriteTest : public ::testing::TestWithParam<FailingWrite> {};

TEST_P(FilesFailingWriteTest, LeavesTheOldStateAndNoTemporaryFile) {
    if (GetParam().needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
    TempDir dir;
    const fs::path target = GetParam().prepare(dir);
    const fs::path parent = target.parent_path();
    const std::set<std::string> before = Names(parent);
    // Among the cases below, ReadOnlyDirectory is the one with a regular file as target. In
    // RenameFails the target is a directory, so the listing is compared but no content.
    const bool hadFile = fs::is_regular_file(target);
    const std::string oldContent = hadFile ? Get(target) : "";

    std::string error;
    EXPECT_FALSE(data::WriteFileAtomic(target, "new content", &error));
    EXPECT_NE(error.find(target.filename().string()), std::string::npos) << error;
    EXPECT_EQ(Names(parent), before);
    if (hadFile) {
        EXPECT_EQ(Get(target), oldContent);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesFailingWriteTest,
    ::testing::Values(FailingWrite{"MissingDirectory",
                                   [](const TempDir& d) { return d / "absent" / "save.json"; }},
                      FailingWrite{"ParentIsAFile",
                                   [](const TempDir& d) {
                                       Put(d / "plain", "x");
                                       return d / "plain" / "save.json";
                                   }},
                      // rename() cannot put a file over a non-empty directory: the temp file was
                      // written and must be cleaned up.
                      FailingWrite{"RenameFails",
                                   [](const TempDir& d) {
                                       fs::create_directory(d / "save.json");
                                       Put(d / "save.json" / "inside", "keep");
                                       return d / "save.json";
                                   }},
                      FailingWrite{"ReadOnlyDirectory",
                                   [](const TempDir& d) {
                                       fs::create_directory(d / "ro");
                                       Put(d / "ro" / "save.json", "old");
                                       // Read and execute still allow listing the directory and
                                       // opening save.json, so the checks can look inside, but
                                       // without write permission no temporary file can be created
                                       // there.
                                       fs::permissions(
                                           d / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                                       return d / "ro" / "save.json";
                                   },
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// A full disk: the write itself fails part way, after the temp file exists.
TEST(FilesTest, FailedWriteOfTheContentKeepsTheOldFile) {
    TempDir dir;
    const fs::path file = dir / "save.json";
    Put(file, "old");

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
    // the write returns an error instead.
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The content is 65536 bytes, so at most the first 4096 can be stored. Lowering the soft limit
    // alone leaves the hard limit in place, which lets an unprivileged process raise it again.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The result is stored and checked later, so that the limit and the signal handler are
    // restored before an expectation can fail and print.
    const bool written = data::WriteFileAtomic(file, std::string(64 * 1024, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Get(file), "old");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"save.json"});
}

TEST(FilesTest, ReadFailuresAreReportedWithThePath) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);  // would block an ordinary open
    for (const fs::path& path : {dir / "missing.json", dir / "folder", dir / "pipe"}) {
        std::string error;
        EXPECT_FALSE(data::ReadFile(path, &error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
}

TEST(FilesTest, RemoveAndRename) {
    TempDir dir;
    Put(dir / "a", "A");
    Put(dir / "b", "B");
    std::string error;

    // The target "b" already exists, so this also shows that a rename replaces it. Afterwards "a"
    // is gone, which is why the next rename fails.
    ASSERT_TRUE(data::RenameFile(dir / "a", dir / "b", &error)) << error;
    EXPECT_EQ(Get(dir / "b"), "A");
    EXPECT_FALSE(data::RenameFile(dir / "a", dir / "c", &error));
    EXPECT_FALSE(error.empty());

    ASSERT_TRUE(data::RemoveFile(dir / "b", &error)) << error;
    EXPECT_FALSE(fs::exists(dir / "b"));
    EXPECT_TRUE(data::RemoveFile(dir / "b", &error)) << "an absent file counts as removed";
}

TEST(FilesTest, ProbeTellsAbsentFromUnknown) {
    TempDir dir;
    Put(dir / "file", "x");
    fs::create_directory(dir / "folder");
    // The link text is stored as given and resolved relative to dir, so "dangling" leads to a
    // missing name and "loop" leads to itself.
    fs::create_symlink("nowhere", dir / "dangling");
    fs::create_symlink("loop", dir / "loop");
    // Links are followed: "dangling" exists as a link but counts as Absent because its target does
    // not. A path below a plain file cannot exist either, while a link loop leaves the question
    // open and so gives Unknown with an error.
    const struct {
        fs::path path;
        data::PathState expected;
    } cases[] = {
        {dir / "missing", data::PathState::Absent},
        {dir / "file", data::PathState::Present},
        {dir / "folder", data::PathState::Present},
        {dir / "dangling", data::PathState::Absent},
        {dir / "file" / "below", data::PathState::Absent},
        {dir / "loop", data::PathState::Unknown},
        {dir / "loop" / "below", data::PathState::Unknown},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(data::ProbePath(c.path, &error), c.expected) << c.path;
        if (c.expected == data::PathState::Unknown) {
            EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        }
    }
}

// The pid of a process that has ended.
pid_t DeadPid() {
    // The child leaves through _exit, so it runs none of the exit handlers or stream flushes
    // inherited from the test. waitpid then reaps it; until that is done, the zombie would still
    // hold its process id.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(FilesTest, StaleTemporaryFilesAreRemovedAndNothingElse) {
    TempDir dir;
    TempDir outside;
    const std::string dead = std::to_string(DeadPid());
    const std::string self = std::to_string(::getpid());
    // These names have the form dot, target name, ".tmp-", process id and two numbers. The third
    // has ".tmp-" inside the target name too, so the last occurrence is the one that counts.
    const std::set<std::string> stale = {
        ".save.json.tmp-" + dead + "-0-0",
        ".save.json.tmp-" + self + "-7-1",  // an earlier run that had this process id
        ".a.tmp-b.tmp-" + dead + "-12-15",
    };
    // Apart from the live process 1, these each miss one part of the form: the leading dot, the
    // target name, the second number, a numeric second number, or the end of the name right after
    // it.
    const std::set<std::string> kept = {
        "save.json",
        ".save.json.tmp-1-0-0",  // a writer that is still running
        "save.json.tmp-" + dead + "-0-0",
        ".tmp-" + dead + "-0-0",
        ".save.json.tmp-" + dead + "-0",
        ".save.json.tmp-" + dead + "-0-x",
        ".save.json.tmp-" + dead + "-0-0.bak",
        ".save.json.corrupt",
    };
    for (const auto& name : stale) Put(dir / name, "partial");
    for (const auto& name : kept) Put(dir / name, "keep");
    // Named like ours, but a link and a directory: never ours, never followed.
    Put(outside / "target", "elsewhere");
    fs::create_symlink(outside / "target", dir / (".link.tmp-" + dead + "-0-0"));
    fs::create_directory(dir / (".dir.tmp-" + dead + "-0-0"));
    // This inner name fits the pattern, so it would vanish if the clean-up descended into
    // directories.
    Put(dir / (".dir.tmp-" + dead + "-0-0") / (".x.tmp-" + dead + "-0-0"), "below");

    std::string error;
    EXPECT_EQ(data::RemoveStaleTempFiles(dir.path(), &error), 3) << error;
    // Skipping the link and the directory is not an error, so the text stays empty.
    EXPECT_EQ(error, "");
    std::set<std::string> expected = kept;
    expected.insert(".link.tmp-" + dead + "-0-0");
    expected.insert(".dir.tmp-" + dead + "-0-0");
    EXPECT_EQ(Names(dir.path()), expected);
    EXPECT_EQ(Get(outside / "target"), "elsewhere");
    EXPECT_TRUE(fs::exists(dir / (".dir.tmp-" + dead + "-0-0") / (".x.tmp-" + dead + "-0-0")));

    EXPECT_EQ(data::RemoveStaleTempFiles(dir / "absent", &error), 0);
}

// Writer and cleaner share one process id, and the test above expects a leftover with this very id
// to be removed. The id alone therefore cannot protect the running write; the clean-up has to tell
// a live temporary file from an old one in some other way.
TEST(FilesTest, CleanUpNeverTakesAWriteInFlight) {
    TempDir dir;
    const std::string content(4 << 20, 'x');  // long enough for the clean-up to see the temp file
    std::atomic<bool> writing{true};
    std::atomic<int> removed{0};
    std::thread cleaner([&] {
        while (writing) removed += data::RemoveStaleTempFiles(dir.path(), nullptr);
    });
    int failed = 0;
    // Failures are counted, not asserted: an ASSERT would return while the thread is still
    // joinable, and destroying such a std::thread terminates the process.
    for (int i = 0; i < 20; ++i) {
        std::string error;
        if (!data::WriteFileAtomic(dir / "save.json", content, &error, false)) ++failed;
    }
    // Must come before join, because the cleaner loops until it sees this.
    writing = false;
    cleaner.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"save.json"});
}

}  // namespace
