#include "platform/data/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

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

// Hidden, and unique per process and call, so that concurrent writers never share a temp file.
std::filesystem::path TempPathFor(const std::filesystem::path& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    // Asked once: every save would otherwise pay a system call for it.
    static const std::string pid = std::to_string(::getpid());
    std::string name = ".";
    name += path.filename().string();
    name += ".tmp-" + pid + '-' + std::to_string(counter++) + '-' + std::to_string(attempt);
    return path.parent_path() / name;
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
    int fd = -1;
    for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TempPathFor(path, attempt);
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(error, "cannot open", path, errno);
        return std::nullopt;
    }
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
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

}  // namespace data
