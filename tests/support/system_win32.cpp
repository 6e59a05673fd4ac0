// SPDX-License-Identifier: Apache-2.0
// The tests' own system calls on Windows.
#include "tests/support/system.h"

#include <windows.h>

#include <cstdlib>

namespace {
// Gives back the Win32 HANDLE that the platform handle carries as its value.
HANDLE toWin32(platform::Handle handle) { return reinterpret_cast<HANDLE>(handle); }
}  // namespace

// GetHandleInformation fails on a handle that is closed or not this process's, so a nonzero result
// means open; the flags themselves are not used.
bool handleIsOpen(platform::Handle handle) {
    DWORD flags = 0;
    return GetHandleInformation(toWin32(handle), &flags) != 0;
}

std::string fileNameOf(platform::Handle handle) {
    char name[4096];
    DWORD length = GetFinalPathNameByHandleA(toWin32(handle), name, sizeof name, FILE_NAME_NORMALIZED);
    // When the buffer is too small, the call returns the size it needs rather than the name, so a
    // length at or past the buffer gives an empty name, like a failure.
    if (length == 0 || length >= sizeof name) return {};
    return std::string(name, length);
}

void makeReadOnly(const std::string& path) {
    SetFileAttributesA(path.c_str(), GetFileAttributesA(path.c_str()) | FILE_ATTRIBUTE_READONLY);
}

void makeWritable(const std::string& path) {
    SetFileAttributesA(path.c_str(), GetFileAttributesA(path.c_str()) & ~FILE_ATTRIBUTE_READONLY);
}

// A trial open of the existing file: if it fails, the read-only mark binds this process. If it
// succeeds, the handle is closed and false says the mark does not bind.
bool bindReadOnly(const std::string& path) {
    platform::OpenResult opened = platform::openFile(path, platform::OpenMode::existingOnly, false);
    if (opened.handle == platform::invalidHandle) return true;
    platform::closeFile(opened.handle);
    return false;
}

Pipe makePipe() {
    HANDLE readEnd, writeEnd;
    // With no security attributes the ends are not inherited, and size 0 takes the default buffer;
    // on failure both ends stay invalid.
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) return {};
    return {reinterpret_cast<platform::Handle>(readEnd), reinterpret_cast<platform::Handle>(writeEnd)};
}

// POSIX's own: the tests that call them skip first.
void signalSelf(int) { std::abort(); }
bool connectOutputToNullDevice() { std::abort(); }
void leaveTerminal() { std::abort(); }
bool limitFileSize(long) { std::abort(); }
int threadId() { std::abort(); }
bool threadAsleep(int) { std::abort(); }
bool otherThreadsAsleep() { std::abort(); }
bool standardErrorWritten() { std::abort(); }
