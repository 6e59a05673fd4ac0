// SPDX-License-Identifier: Apache-2.0
// The Win32 backend of the platform layer: the console program's own calls
// for files, standard handles, the system's error texts, console control
// events and the process exit.
#include "platform/backend.h"
#include "platform/platform.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <float.h>

namespace platform {
namespace {

Handle streamHandles[3] = {invalidHandle, invalidHandle, invalidHandle};

Handle fromWin32(HANDLE handle) { return reinterpret_cast<Handle>(handle); }
HANDLE toWin32(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

OpenResult createFile(const char* name, DWORD access, DWORD sharing, DWORD disposition) {
    HANDLE handle = CreateFileA(name, access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {invalidHandle, static_cast<int>(GetLastError())};
    return {fromWin32(handle), 0};
}

}  // namespace

void noteStandardStreams() {
    const DWORD ids[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int i = 0; i < 3; ++i) {
        HANDLE handle = GetStdHandle(ids[i]);
        bool valid = handle != nullptr && handle != INVALID_HANDLE_VALUE;
        streamHandles[i] = valid ? fromWin32(handle) : invalidHandle;
    }
}

Handle standardHandle(StandardStream stream) { return streamHandles[static_cast<int>(stream)]; }

bool isStandardHandle(Handle handle) {
    return handle != invalidHandle &&
           (handle == streamHandles[0] || handle == streamHandles[1] || handle == streamHandles[2]);
}

// Read and write access, others may read; a file that cannot be written is
// tried again for reading by the caller.
OpenResult openFile(const std::string& name, OpenMode mode, bool readOnly) {
    // A NUL inside the name would silently open a shorter one.
    if (name.find('\0') != std::string::npos) return {invalidHandle, ERROR_INVALID_NAME};
    DWORD access = readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = mode == OpenMode::openOrCreate ? OPEN_ALWAYS : OPEN_EXISTING;
    return createFile(name.c_str(), access, FILE_SHARE_READ, disposition);
}

// Connected by a write: the console's output; by a read: its input.
const char* backend::systemConsoleName(OpenMode mode) { return mode == OpenMode::openOrCreate ? "CONOUT$" : "CONIN$"; }

OpenResult backend::openConsole(const char* device, OpenMode) {
    return createFile(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
}

const char* nullDeviceName() { return "NUL"; }

OpenFailure classifyOpenError(int error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return OpenFailure::notFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return OpenFailure::accessDenied;
    case ERROR_TOO_MANY_OPEN_FILES: return OpenFailure::tooManyFiles;
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_UNIT: return OpenFailure::noDevice;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return OpenFailure::badName;
    default: return OpenFailure::other;
    }
}

int nameTooLongError() { return ERROR_FILENAME_EXCED_RANGE; }

FileFacts backend::describeFile(Handle handle) {
    FileFacts facts;
    DWORD type = GetFileType(toWin32(handle));
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR)
        return {FileKind::character, {}, static_cast<int>(GetLastError())};
    if (type == FILE_TYPE_DISK) facts.kind = FileKind::disk;
    if (type == FILE_TYPE_PIPE) facts.kind = FileKind::pipe;
    // The system's own sharing modes keep most files from being opened twice
    // for writing; the identity also catches a disk file that a standard
    // stream holds with lenient sharing.
    BY_HANDLE_FILE_INFORMATION information;
    if (type == FILE_TYPE_DISK && GetFileInformationByHandle(toWin32(handle), &information))
        facts.identity = {information.dwVolumeSerialNumber,
                          (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
                          true};
    return facts;
}

std::string absoluteName(const std::string& name) {
    char buffer[MAX_PATH * 4];
    DWORD length = GetFullPathNameA(name.c_str(), sizeof buffer, buffer, nullptr);
    if (length == 0 || length >= sizeof buffer) return {};
    return std::string(buffer, length);
}

IoResult backend::readFile(Handle handle, void* buffer, std::size_t size) {
    DWORD got = 0;
    DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(toWin32(handle), buffer, wanted, &got, nullptr)) return {0, static_cast<int>(GetLastError())};
    return {got, 0};
}

[[gnu::hot]] int backend::writeAll(Handle handle, const char* bytes, std::size_t size, std::size_t& done) {
    std::size_t put = 0;
    int error = 0;
    while (put < size) {
        DWORD count = 0;
        if (!WriteFile(toWin32(handle), bytes + put, static_cast<DWORD>(size - put), &count, nullptr)) {
            error = static_cast<int>(GetLastError());
            break;
        }
        if (count == 0) {
            error = writeTookNothingError();
            break;
        }
        put += count;
    }
    done += put;
    return error;
}

int backend::writeTookNothingError() { return ERROR_WRITE_FAULT; }

// A full disk refuses the rest of a write.
void backend::cutBack(Handle handle, std::size_t done) {
    if (done == 0 || GetFileType(toWin32(handle)) != FILE_TYPE_DISK) return;
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(done);
    if (SetFilePointerEx(toWin32(handle), back, nullptr, FILE_CURRENT)) SetEndOfFile(toWin32(handle));
}

// The system tells of a console gone away by a control event of its own.
void backend::noticeFailure(Handle, int) {}

int backend::cutFile(Handle handle) { return SetEndOfFile(toWin32(handle)) ? 0 : static_cast<int>(GetLastError()); }

int backend::closeFile(Handle handle) { return CloseHandle(toWin32(handle)) ? 0 : static_cast<int>(GetLastError()); }

bool isEndOfFileError(int error) { return error == ERROR_HANDLE_EOF; }

std::size_t errorText(int error, char* text, std::size_t capacity) {
    if (capacity < 3) return 0;
    DWORD room = capacity - 2 > 1024 ? 1024 : static_cast<DWORD>(capacity - 2);
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  static_cast<DWORD>(error), 0, text, room, nullptr);
    if (length == 0) return 0;
    // The system's texts end with their own line end; one that does not gets one.
    if (length < 2 || text[length - 2] != '\r' || text[length - 1] != '\n') {
        text[length++] = '\r';
        text[length++] = '\n';
    }
    return length;
}

namespace {

void (*eventHandler)(int) = nullptr;

BOOL WINAPI onConsoleEvent(DWORD event) {
    eventHandler(static_cast<int>(event));
    // The main line is ending the run already: let it finish.
    return TRUE;
}

}  // namespace

// Until the handler is installed, the system's own action for an event ends
// the program with the status endByEvent gives it too; a process started
// with control-C ignored keeps it ignored (the system's flag is inherited
// and left alone).
void holdConsoleEvents() {}

void backend::startConsoleEvents(void (*handler)(int event), bool threadRefused) {
    eventHandler = handler;
    if (threadRefused) return;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void maskFloatingPointExceptions() {
    _controlfp(_MCW_EM, _MCW_EM);
#if defined(__i386__)
    _controlfp(_PC_53, _MCW_PC);
#endif
}

const char* systemHelpSwitch() { return "/?"; }

CommandConventions commandConventions() { return CommandConventions::windows; }

// Alone on the console: the system made it for this process, as for a
// program started by a double click, and takes its window away when the
// process ends. A program started from cmd, PowerShell or another console
// program shares that one's console; a process with no console gets 0.
ConsoleOwnership backend::consoleOwnership() {
    ConsoleOwnership ownership;
    DWORD processes[2];
    ownership.ownConsole = GetConsoleProcessList(processes, 2) == 1;
    HANDLE input = toWin32(streamHandles[0]);
    DWORD mode = 0;
    ownership.consoleInput =
        streamHandles[0] != invalidHandle && GetFileType(input) == FILE_TYPE_CHAR && GetConsoleMode(input, &mode);
    return ownership;
}

// The line goes to the console itself, beside the report, and never into a
// file that stands for a standard stream.
void backend::waitForEnter(std::string_view line) {
    HANDLE output = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        CloseHandle(output);
    }
    HANDLE input = toWin32(streamHandles[0]);
    // Keys typed ahead of the report do not take it away unread.
    FlushConsoleInputBuffer(input);
    char keys[64];
    DWORD got = 0;
    while (ReadFile(input, keys, sizeof keys, &got, nullptr) && got > 0)
        if (std::string_view(keys, got).find_first_of("\r\n") != std::string_view::npos) break;
}

void backend::exitProcess(std::uint32_t status) { ExitProcess(status); }

// STATUS_CONTROL_C_EXIT: what the system gives a console program that
// control-C ends; the other events keep their number.
std::uint32_t backend::eventStatus(int event) { return event == 0 ? 0xC000013Au : static_cast<std::uint32_t>(event); }

void backend::endByEvent(int event) { ExitProcess(eventStatus(event)); }

}  // namespace platform
