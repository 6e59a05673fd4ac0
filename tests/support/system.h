// SPDX-License-Identifier: Apache-2.0
// The few system calls the tests make themselves, the same on every platform
// (system_posix.cpp, system_win32.cpp), and the marks of tests that apply to
// one platform only.
#pragma once

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

// The platform the tests were built for, from the build.
inline constexpr bool testsOnWindows = TALVO_TESTS_ON_WINDOWS;

// At the start of a test that applies to one platform only, with the reason:
//   ONLY_ON_POSIX("console events arrive as signals there");
#define ONLY_ON_POSIX(reason) \
    if (testsOnWindows) GTEST_SKIP() << "POSIX only: " << (reason)
#define ONLY_ON_WINDOWS(reason) \
    if (!testsOnWindows) GTEST_SKIP() << "Windows only: " << (reason)

// True while handle is an open handle of this process.
bool handleIsOpen(platform::Handle handle);

// The name of the file behind handle, as the system gives it; empty when it
// cannot say.
std::string fileNameOf(platform::Handle handle);

// Makes path read-only for ordinary users (the permission bits, its
// directory left open to them) or for everyone (the read-only attribute),
// and writable again.
void makeReadOnly(const std::string& path);
void makeWritable(const std::string& path);

// In a child, before touching a file made read-only: makes the mark bind
// this process. On POSIX that drops to an ordinary user where the tests run
// as root, whom the permission bits do not bind; false when that fails. The
// read-only attribute binds every Windows user, but Wine keeps it as the
// permission bits: run as root, it lets the file be written still, and this
// says false.
bool bindReadOnly(const std::string& path);

// A pipe: what is written to writeEnd is read from readEnd.
struct Pipe {
    platform::Handle readEnd = platform::invalidHandle;
    platform::Handle writeEnd = platform::invalidHandle;
};
Pipe makePipe();

// POSIX only: sends this process the signal; connects standard output to
// the null device (false when that fails) and notes the streams again;
// leaves the controlling terminal; sets the file-size limit (false when
// that fails).
void signalSelf(int signal);
bool limitFileSize(long bytes);
bool connectOutputToNullDevice();
void leaveTerminal();

// POSIX only, for the handshakes of tests with more than one thread: the
// calling thread's system id; whether that thread waits in the system (asleep
// in a read, a wait or a sleep, not running); whether every thread of this
// process but the caller does; and whether anything has been written to
// standard error (a file in a child run).
int threadId();
bool threadAsleep(int thread);
bool otherThreadsAsleep();
bool standardErrorWritten();

// Waits for a happening: true as soon as happened() says so, false only when
// it has not after a minute, a bound that only a hang reaches.
inline bool waitFor(const std::function<bool()>& happened) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!happened()) {
        if (std::chrono::steady_clock::now() > bound) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The report line of a system error: the system's own text for error.
inline std::string systemLine(int error) {
    char text[1024];
    std::size_t length = platform::errorText(error, text, sizeof text);
    // The text ends with CR LF, and the report stream writes CR before LF.
    return "ffio: " + std::string(text, length > 0 ? length - 1 : 0) + "\r\n";
}

// Writes text to the standard output the platform layer noted.
inline void writeStandardOutput(const std::string& text) {
    platform::writeFile(platform::standardHandle(platform::StandardStream::output), text.data(), text.size());
}
