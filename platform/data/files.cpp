#include "platform/data/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

namespace data {
namespace {

bool Fail(std::string* error, std::string_view what, const std::filesystem::path& path, int code) {
    if (error) {
        *error = what;
        *error += ' ';
        *error += path.string();
        *error += ": ";
        *error += std::strerror(code);
    }
    return false;
}

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Temporary files are named ".<target>.tmp-<pid>-<call>-<attempt>".
constexpr std::string_view kTempTag = ".tmp";

pid_t OwnPid() {
    // Asked once: every save would otherwise pay a system call for it.
    static const pid_t pid = ::getpid();
    return pid;
}

// Hidden, and unique per process and call, so that concurrent writers never share a temp file.
std::filesystem::path TempPathFor(const std::filesystem::path& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    static const std::string pid = std::to_string(OwnPid());
    std::string name = ".";
    name += path.filename().string();
    name += kTempTag;
    name += '-' + pid + '-' + std::to_string(counter++) + '-' + std::to_string(attempt);
    return path.parent_path() / name;
}

// The temporary files this process is writing right now, which a clean-up must not take. Kept by
// name alone (the counter makes it unique in the process), so that another spelling of the same
// directory still matches.
struct InFlight {
    std::mutex mutex;
    std::set<std::string> paths;
};

InFlight& Writing() {
    static InFlight inFlight;
    return inFlight;
}

class InFlightMark {
  public:
    InFlightMark() = default;
    InFlightMark(const InFlightMark&) = delete;
    InFlightMark& operator=(const InFlightMark&) = delete;
    ~InFlightMark() { Clear(); }

    void Set(const std::filesystem::path& path) {
        Clear();
        std::lock_guard lock(Writing().mutex);
        path_ = path.filename().string();
        Writing().paths.insert(path_);
    }
    void Clear() {
        if (path_.empty()) return;
        std::lock_guard lock(Writing().mutex);
        Writing().paths.erase(path_);
        path_.clear();
    }

  private:
    std::string path_;  // the file name
};

bool IsInFlight(const std::filesystem::path& path) {
    std::lock_guard lock(Writing().mutex);
    return Writing().paths.count(path.filename().string()) != 0;
}

// The writer's process id when name is one of the writer's temporary names, else 0.
pid_t TempFileOwner(std::string_view name) {
    if (name.empty() || name.front() != '.') return 0;
    long long numbers[3] = {};
    for (int i = 2; i >= 0; --i) {
        const size_t dash = name.rfind('-');
        if (dash == std::string_view::npos) return 0;
        const std::string_view digits = name.substr(dash + 1);
        if (digits.empty() || digits.size() > 10 ||
            !std::all_of(digits.begin(), digits.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), numbers[i]);
        name = name.substr(0, dash);
    }
    // What is left is ".<target>.tmp", with a target name of at least one character.
    if (name.size() < 2 + kTempTag.size() || !name.ends_with(kTempTag)) return 0;
    if (numbers[0] <= 0 || !std::in_range<pid_t>(numbers[0])) return 0;
    return static_cast<pid_t>(numbers[0]);
}

bool WriterIsAlive(pid_t pid, const std::filesystem::path& temp) {
    if (pid == OwnPid()) return IsInFlight(temp);
    // EPERM: the process exists but belongs to someone else.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Makes the rename itself durable; a failure here does not undo the write, so it is ignored.
void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content,
                     std::string* error, bool flush) {
    std::filesystem::path temp;
    InFlightMark mark;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TempPathFor(path, attempt);
        mark.Set(temp);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail(error, "cannot create temporary file for", path, errno);

    // The replacement keeps the old file's permissions (a private file stays private). A new
    // file's mode is learnt once (the process keeps its umask), so unchanged permissions cost no
    // fchmod.
    static std::atomic<int> createdMode{-1};
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        const int wanted = static_cast<int>(old.st_mode & 07777);
        if (createdMode.load() < 0) {
            struct stat fresh {};
            if (::fstat(fd, &fresh) == 0) createdMode = static_cast<int>(fresh.st_mode & 07777);
        }
        if (wanted != createdMode.load()) ::fchmod(fd, static_cast<mode_t>(wanted));
    }

    const auto abandon = [&](std::string_view what, int code) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, what, path, code);
    };

    if (!WriteAll(fd, content)) return abandon("cannot write", errno);
    if (flush && ::fsync(fd) != 0) return abandon("cannot flush", errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("cannot write", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace", errno);
    if (flush) SyncDirectory(path.parent_path());
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error) {
    // Non-blocking, so that a pipe put in the file's place cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Fail(error, "cannot open", path, errno);
        return std::nullopt;
    }
    // Only a regular file: a pipe, socket or device in its place was never written by us.
    struct stat st {};
    int code = 0;
    if (::fstat(fd, &st) != 0) {
        code = errno;
    } else if (S_ISDIR(st.st_mode)) {
        code = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        code = EINVAL;
    }
    if (code != 0) {
        ::close(fd);
        Fail(error, "cannot read", path, code);
        return std::nullopt;
    }
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            code = errno;
            ::close(fd);
            Fail(error, "cannot read", path, code);
            return std::nullopt;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
}

bool RemoveFile(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) return Fail(error, "cannot remove", path, ec.value());
    return true;
}

bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* error) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) return Fail(error, "cannot rename", from.string() + " to " + to.string(), ec.value());
    return true;
}

PathState ProbePath(const std::filesystem::path& path, std::string* error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        // A link counts by its target: a dangling one is absent, a loop is unknown.
        if (!S_ISLNK(st.st_mode) || ::stat(path.c_str(), &st) == 0) return PathState::Present;
    }
    const int code = errno;
    if (code == ENOENT || code == ENOTDIR) return PathState::Absent;
    Fail(error, "cannot look at", path, code);
    return PathState::Unknown;
}

int RemoveStaleTempFiles(const std::filesystem::path& dir, std::string* error) {
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory) Fail(error, "cannot list", dir, ec.value());
        return 0;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        const pid_t owner = TempFileOwner(path.filename().native());
        if (owner == 0) continue;
        std::error_code typeError;
        if (it->symlink_status(typeError).type() != std::filesystem::file_type::regular) continue;
        if (WriterIsAlive(owner, path)) continue;
        // unlink never follows a link, so a file swapped for one meanwhile only loses the link.
        if (::unlink(path.c_str()) == 0) {
            ++removed;
        } else if (errno != ENOENT) {
            Fail(error, "cannot remove", path, errno);
        }
    }
    if (ec) Fail(error, "cannot list", dir, ec.value());
    return removed;
}

std::filesystem::path KeepAsidePath(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path target = path;
    target += std::string(suffix);
    std::string error;
    for (int i = 1; i <= 1000 && ProbePath(target, &error) != PathState::Absent; ++i) {
        target = path;
        target += std::string(suffix) + "-" + std::to_string(i);
    }
    return target;
}

}  // namespace data
