/*
 * Starts the opener program as a child process and remembers its pid without waiting for it. Each
 * Launch, and the destructor, first collects the children that have ended, so finished ones do not
 * pile up as zombies over a long session.
 */
#include "platform/services/desktop_url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/core/log.h"

extern char** environ;

namespace services {

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    // Openers still running are left to finish; the process' end collects them.
    Reap();
}

bool DesktopUrlOpener::Launch(const std::string& url) {
    Reap();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is the game's log; the opener's chatter stays out of it.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // argv takes non-const pointers, so writable copies are made; they must outlive the spawn
    // call.
    std::string program = program_, link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself rather than setting errno, hence
    // strerror(error).
    if (error != 0) {
        engine::Log::Warning("Cannot open the link: " + program_ + " did not start (" +
                             std::strerror(error) + ").");
        return false;
    }
    children_.push_back(pid);
    return true;
}

void DesktopUrlOpener::Reap() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       // With WNOHANG, 0 means still running, so that pid stays.
                                       // The pid itself (finished) or -1 (nothing to wait for)
                                       // drops it from the list.
                                       return waitpid(pid, &status, WNOHANG) != 0;
                                   }),
                    children_.end());
}

}  // namespace services
