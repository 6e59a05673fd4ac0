// SPDX-License-Identifier: Apache-2.0
// Child processes for tests whose subject ends the process: forked, on POSIX.
#include "tests/support/child_process.h"

#include "channels/channel_table.h"
#include "channels/channel_table_reset.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "runtime/start_up.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string temporaryFile() {
    std::string path = (std::filesystem::temp_directory_path() / "talvo-test-XXXXXX").string();
    int fd = mkstemp(path.data());
    close(fd);
    return path;
}

// The tests of the builds for other processors run under a user-mode emulator
// (CTest names it in TALVO_EMULATOR). When a program dies by a signal whose
// default action dumps core (SIGQUIT), that emulator adds a line of its own to
// the program's standard error ("qemu: uncaught target signal 3 (Quit) - core
// dumped", even with no core file); that line is dropped, everything before
// it is compared.
std::string withoutEmulatorNote(std::string err) {
    if (std::getenv("TALVO_EMULATOR") == nullptr) return err;
    static const std::regex note("qemu: uncaught target signal [0-9]+ \\([^)\n]*\\) - core dumped\n$");
    std::smatch found;
    if (std::regex_search(err, found, note)) err.erase(static_cast<std::size_t>(found.position(0)));
    return err;
}

ChildResult collect(pid_t child, const std::string& outPath, const std::string& errPath) {
    int raw = 0;
    waitpid(child, &raw, 0);
    ChildResult result;
    if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) {
        result.signal = WTERMSIG(raw);
        result.coreDumped = WCOREDUMP(raw);
    }
    result.out = readWholeFile(outPath);
    result.err = withoutEmulatorNote(readWholeFile(errPath));
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

// In the child: standard output and error to the files, input from fd.
void redirect(int input, const std::string& outPath, const std::string& errPath) {
    if (input >= 0) {
        dup2(input, 0);
        close(input);
    } else {
        close(0);
    }
    int out = open(outPath.c_str(), O_WRONLY | O_TRUNC);
    int err = open(errPath.c_str(), O_WRONLY | O_TRUNC);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
}

}  // namespace

namespace {

// A child with its standard output and error in files and its standard
// input the read end of a pipe (or closed); the parent keeps the write end.
struct Child {
    pid_t pid;
    int feed;  // write end of the child's standard input
    std::string outPath, errPath;
};

Child startChild(const std::function<void()>& body, bool closeInput, bool withStartUp, bool typedLines = false) {
    Child child{0, -1, temporaryFile(), temporaryFile()};
    int ends[2];
    if (typedLines ? socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0 : pipe(ends) != 0) std::abort();
    child.pid = fork();
    if (child.pid == 0) {
        close(ends[1]);
        redirect(closeInput ? -1 : ends[0], child.outPath, child.errPath);
        if (closeInput) close(ends[0]);
        // Whatever the test runner was started with.
        for (int event : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) signal(event, SIG_DFL);
        resetChannelTable();
        platform::clearFaults();
        if (withStartUp)
            startUp();
        else
            platform::noteStandardStreams();
        body();
        _exit(250);
    }
    close(ends[0]);
    child.feed = ends[1];
    return child;
}

}  // namespace

ChildResult runInChild(const std::function<void()>& body, const std::string& input, bool closeInput) {
    Child child = startChild(body, closeInput, false);
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty()) (void)!write(child.feed, input.data(), input.size());
    close(child.feed);
    return collect(child.pid, child.outPath, child.errPath);
}

ChildResult runWithTypedLines(const std::function<void()>& body, const std::vector<std::string>& lines) {
    Child child = startChild(body, false, false, true);
    signal(SIGPIPE, SIG_IGN);
    // The socket holds every line until the child reads it.
    for (const std::string& line : lines) (void)!send(child.feed, line.data(), line.size(), 0);
    close(child.feed);
    return collect(child.pid, child.outPath, child.errPath);
}

ChildResult runAndSignal(const std::function<void()>& body, int signal, int delayMicroseconds) {
    Child child = startChild(body, false, true);
    // The child writes only after startUp, so its event thread is waiting.
    for (int i = 0; i < 100000; ++i) {
        if (!readWholeFile(child.outPath).empty()) break;
        usleep(1000);
    }
    if (delayMicroseconds > 0) usleep(static_cast<useconds_t>(delayMicroseconds));
    kill(child.pid, signal);
    ChildResult result = collect(child.pid, child.outPath, child.errPath);
    close(child.feed);
    return result;
}

void endChild(int status) { _exit(status); }

// A forked child's changes end with its process.
void atChildEnd(void (*)()) {}
