// SPDX-License-Identifier: Apache-2.0
// The POSIX backend of the platform layer: files, standard streams, console
// events as signals, and process exit. Interrupted calls are retried here.
#include "platform/backend.h"
#include "platform/path_folding.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#if defined(__i386__)
#include <fpu_control.h>
#endif
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

bool streamValid[3] = {false, false, false};

// Makes a call again for as long as a signal interrupts it (a handler
// installed by a library, or a stop and continue).
template <typename Call>
auto retryInterrupted(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

int posixFlags(OpenMode mode, bool readOnly) {
    int flags = (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY;
    if (mode == OpenMode::openOrCreate) flags |= O_CREAT;
    return flags;
}

OpenResult openPath(const char* name, OpenMode mode, bool readOnly) {
    int flags = posixFlags(mode, readOnly);
    // A FIFO is opened in one direction only, before anything touches it:
    // holding both ends for a moment would drop what a writer sends then.
    struct stat before;
    if (::stat(name, &before) == 0 && S_ISFIFO(before.st_mode))
        flags = (mode == OpenMode::existingOnly ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOCTTY;
    int fd = retryInterrupted([&] { return ::open(name, flags, 0666); });
    if (fd < 0) return {invalidHandle, errno};
    // A handle the system cannot describe is no use: the open fails with its reason.
    struct stat info;
    int refused = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (refused != 0) {
        ::close(fd);
        return {invalidHandle, refused};
    }
    return {fd, 0};
}

}  // namespace

void noteStandardStreams() {
    for (int fd = 0; fd < 3; ++fd) {
        streamValid[fd] = ::fcntl(fd, F_GETFD) != -1;
        // Occupy a closed stream's slot, so no file opened later lands there.
        if (!streamValid[fd]) {
            int spare = ::open("/dev/null", O_RDWR);
            if (spare >= 0 && spare != fd) ::close(spare);
        }
    }
}

Handle standardHandle(StandardStream stream) {
    int fd = static_cast<int>(stream);
    return streamValid[fd] ? fd : invalidHandle;
}

bool isStandardHandle(Handle handle) { return handle >= 0 && handle < 3 && streamValid[handle]; }

OpenResult openFile(const std::string& name, OpenMode mode, bool readOnly) {
    // A NUL inside the name would silently open a shorter one.
    if (name.find('\0') != std::string::npos) return {invalidHandle, EINVAL};
    return openPath(name.c_str(), mode, readOnly);
}

const char* backend::systemConsoleName(OpenMode) { return "/dev/tty"; }

OpenResult backend::openConsole(const char* device, OpenMode mode) { return openPath(device, mode, false); }

const char* nullDeviceName() { return "/dev/null"; }

FileFacts backend::describeFile(Handle handle) {
    struct stat info;
    if (::fstat(static_cast<int>(handle), &info) != 0) return {FileKind::character, {}, errno};
    FileFacts facts;
    if (S_ISREG(info.st_mode))
        facts.kind = FileKind::disk;
    else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        facts.kind = FileKind::pipe;
    // A device is shared by nature (the null device, a terminal): it has no
    // identity to compare.
    if (facts.kind != FileKind::character)
        facts.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), true};
    return facts;
}

std::string absoluteName(const std::string& name) {
    if (!name.empty() && name[0] == '/') return foldPath(name, "");
    std::string directory(256, '\0');
    while (::getcwd(directory.data(), directory.size()) == nullptr) {
        if (errno != ERANGE || directory.size() > (1u << 20)) return {};
        directory.resize(directory.size() * 2);
    }
    directory.resize(std::strlen(directory.c_str()));
    return foldPath(name, directory);
}

namespace {

void (*eventHandler)(int) = nullptr;
sigset_t takenSignals;  // the console events this process takes
bool eventsHeld = false;
bool hangUpIsEvent = false;  // SIGHUP was not inherited as ignored

constexpr int eventSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

int eventNumber(int signal) {
    switch (signal) {
    case SIGINT: return 0;
    case SIGQUIT: return 1;
    case SIGHUP: return 2;
    default: return 6;
    }
}

int signalFor(int event) {
    switch (event) {
    case 0: return SIGINT;
    case 1: return SIGQUIT;
    case 2: return SIGHUP;
    default: return SIGTERM;
    }
}

// A terminal that has gone away. A hung-up terminal answers EIO to every
// request; one whose other side has just closed reads and writes EIO while
// its hang-up is still under way, and the hang-up may take its foreground
// group away (or refuse to name it) between two of our requests. A
// background process reading its terminal also gets EIO, while another
// group is in the foreground: that is no hang-up. Anything but a terminal
// answers ENOTTY.
bool terminalGone(int fd, int error) {
    termios modes;
    if (::tcgetattr(fd, &modes) != 0) return errno == EIO;
    if (error != EIO) return false;
    pid_t foreground = ::tcgetpgrp(fd);
    return foreground <= 0 || foreground == ::getpgrp();
}

// The console went away under a read or a write: that is the closing of the
// console, delivered here on the main line, which is then the one to report
// it (unless the event thread already is).
void noticeHangUp(int fd, int error) {
    if (eventHandler != nullptr && hangUpIsEvent && terminalGone(fd, error)) eventHandler(2);
}

}  // namespace

[[gnu::hot]] int backend::writeAll(Handle handle, const char* bytes, std::size_t size, std::size_t& done) {
    int fd = static_cast<int>(handle);
    std::size_t put = 0;
    int error = 0;
    while (put < size) {
        ssize_t count = retryInterrupted([&] { return ::write(fd, bytes + put, size - put); });
        if (count <= 0) {
            error = count < 0 ? errno : writeTookNothingError();
            break;
        }
        put += static_cast<std::size_t>(count);
    }
    done += put;
    return error;
}

int backend::writeTookNothingError() { return EIO; }

// A full disk or the file-size limit refuses the rest of a write.
void backend::cutBack(Handle handle, std::size_t done) {
    int fd = static_cast<int>(handle);
    struct stat info;
    if (done == 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
    off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < static_cast<off_t>(done)) return;
    off_t start = end - static_cast<off_t>(done);
    retryInterrupted([&] { return ::ftruncate(fd, start); });
    ::lseek(fd, start, SEEK_SET);
}

void backend::noticeFailure(Handle handle, int error) { noticeHangUp(static_cast<int>(handle), error); }

IoResult backend::readFile(Handle handle, void* buffer, std::size_t size) {
    int fd = static_cast<int>(handle);
    ssize_t got = retryInterrupted([&] { return ::read(fd, buffer, size); });
    int error = got < 0 ? errno : 0;
    // An end of input may be a terminal hung up, too.
    if (error != 0 || (got == 0 && size > 0)) noticeHangUp(fd, error);
    if (error != 0) return {0, error};
    return {static_cast<std::size_t>(got), 0};
}

int backend::cutFile(Handle handle) {
    int fd = static_cast<int>(handle);
    off_t here = ::lseek(fd, 0, SEEK_CUR);
    if (here < 0) return errno;
    return retryInterrupted([&] { return ::ftruncate(fd, here); }) == 0 ? 0 : errno;
}

int backend::closeFile(Handle handle) {
    // After EINTR the descriptor is gone on Linux: retrying could close another.
    if (::close(static_cast<int>(handle)) != 0 && errno != EINTR) return errno;
    return 0;
}

bool isEndOfFileError(int) { return false; }

namespace {
// strerror_r comes in two forms: the GNU one returns the text, the XSI one
// fills the buffer and returns 0.
[[maybe_unused]] const char* messageOf(const char* result, const char*) { return result; }
[[maybe_unused]] const char* messageOf(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }
}  // namespace

std::size_t errorText(int error, char* text, std::size_t capacity) {
    char scratch[256] = "";
    const char* message = messageOf(::strerror_r(error, scratch, sizeof scratch), scratch);
    if (message == nullptr || *message == '\0' || capacity < 3) return 0;
    std::size_t length = std::min(std::strlen(message), capacity - 2);
    std::memcpy(text, message, length);
    text[length++] = '\r';
    text[length++] = '\n';
    return length;
}

void holdConsoleEvents() {
    if (eventsHeld) return;
    eventsHeld = true;
    sigemptyset(&takenSignals);
    for (int signal : eventSignals) {
        // Started with the signal ignored (nohup, trap ''): it stays ignored.
        // Blocked, it would be kept pending for sigwait instead.
        struct sigaction current;
        if (::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == SIG_IGN)
            continue;
        sigaddset(&takenSignals, signal);
    }
    hangUpIsEvent = sigismember(&takenSignals, SIGHUP) == 1;
    pthread_sigmask(SIG_BLOCK, &takenSignals, nullptr);
}

namespace {

void* waitForEvents(void*) {
    for (;;) {
        int signal = 0;
        if (sigwait(&takenSignals, &signal) == 0) eventHandler(eventNumber(signal));
    }
    return nullptr;
}

}  // namespace

void backend::startConsoleEvents(void (*handler)(int event), bool threadRefused) {
    holdConsoleEvents();
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    eventHandler = handler;
    pthread_t thread;
    if (!threadRefused && pthread_create(&thread, nullptr, waitForEvents, nullptr) == 0) {
        pthread_detach(thread);
        return;
    }
    // Nobody would take the held signals: they get their default actions
    // back, so control-C still stops the program.
    eventHandler = nullptr;
    pthread_sigmask(SIG_UNBLOCK, &takenSignals, nullptr);
}

void maskFloatingPointExceptions() {
    ::fedisableexcept(FE_ALL_EXCEPT);
#if defined(__i386__)
    fpu_control_t control;
    _FPU_GETCW(control);
    control = static_cast<fpu_control_t>((control & ~_FPU_EXTENDED) | _FPU_DOUBLE);
    _FPU_SETCW(control);
#endif
}

const char* systemHelpSwitch() { return nullptr; }

CommandConventions commandConventions() { return CommandConventions::posix; }

// A terminal is no console of the program's own: it stays when the program
// ends, and the report with it.
ConsoleOwnership backend::consoleOwnership() { return {}; }

void backend::waitForEnter(std::string_view) {}

void backend::exitProcess(std::uint32_t status) { ::_exit(static_cast<int>(status & 0xFF)); }

std::uint32_t backend::eventStatus(int event) { return 128 + static_cast<std::uint32_t>(signalFor(event)); }

void backend::endByEvent(int event) {
    int signal = signalFor(event);
    // SIGQUIT's default action would leave a core file: none is wanted.
    struct rlimit core;
    if (::getrlimit(RLIMIT_CORE, &core) == 0) {
        core.rlim_cur = 0;
        ::setrlimit(RLIMIT_CORE, &core);
    }
    std::signal(signal, SIG_DFL);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, signal);
    pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);  // not reached: the signal ends the process
}

}  // namespace platform
