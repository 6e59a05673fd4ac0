// SPDX-License-Identifier: Apache-2.0
// The tests' own system calls on POSIX.
#include "tests/support/system.h"

#include "tests/support/scratch_files.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

bool handleIsOpen(platform::Handle handle) { return fcntl(static_cast<int>(handle), F_GETFD) != -1; }

std::string fileNameOf(platform::Handle handle) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", static_cast<int>(handle));
    ssize_t length = readlink(link, target, sizeof target - 1);
    return std::string(target, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void makeReadOnly(const std::string& path) {
    chmod(path.c_str(), 0444);
    chmod(std::filesystem::path(path).parent_path().c_str(), 0755);
}

void makeWritable(const std::string& path) { chmod(path.c_str(), 0644); }

// The scratch directories are the caller's (root's) own: 0755 lets the
// ordinary user reach their files.
bool bindReadOnly(const std::string&) { return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); }

Pipe makePipe() {
    int ends[2];
    if (pipe(ends) != 0) return {};
    return {ends[0], ends[1]};
}

void signalSelf(int signal) { kill(getpid(), signal); }

int threadId() { return static_cast<int>(gettid()); }

namespace {

// The state letter of a thread of this process, from its stat line: the
// letter follows the command name, which ends with the line's last ')'.
char threadState(const std::string& thread) {
    std::string stat = readWholeFile("/proc/self/task/" + thread + "/stat");
    std::size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : '?';
}

}  // namespace

bool threadAsleep(int thread) { return threadState(std::to_string(thread)) == 'S'; }

bool otherThreadsAsleep() {
    std::string self = std::to_string(threadId());
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string thread = entry.path().filename().string();
        if (thread != self && threadState(thread) != 'S') return false;
    }
    return true;
}

bool standardErrorWritten() {
    struct stat status;
    return fstat(STDERR_FILENO, &status) == 0 && status.st_size > 0;
}

bool connectOutputToNullDevice() {
    int null = open("/dev/null", O_WRONLY);
    return null >= 0 && dup2(null, 1) >= 0;
}

void leaveTerminal() { setsid(); }

bool limitFileSize(long bytes) {
    rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}
