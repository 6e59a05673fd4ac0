// SPDX-License-Identifier: Apache-2.0
// Children for tests on Windows, which has no fork: the body runs on this
// process, with the standard handles swapped for the child's and its exit
// through the platform layer caught (see child_process.h).
#include "tests/support/child_process.h"

#include "channels/channel_table.h"
#include "channels/channel_table_reset.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "runtime/ending.h"
#include "runtime/ending_reset.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <set>
#include <thread>

namespace {

struct ChildEnded {
    std::uint32_t status;
};

void throwChildEnded(std::uint32_t status) { throw ChildEnded{status}; }

std::vector<void (*)()> undoers;

// A file for a captured stream, that others may read, write and delete.
HANDLE captureFile(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A named pipe whose reads each take one message, one write of the feeding
// end: the other end, for reading, and the feeding end.
struct MessagePipe {
    HANDLE readEnd = nullptr;
    HANDLE feed = nullptr;
};

MessagePipe makeMessagePipe() {
    static std::atomic<int> serial{0};
    std::string name =
        "\\\\.\\pipe\\talvo-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
    MessagePipe pipe;
    pipe.feed = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_MESSAGE | PIPE_WAIT, 1, 1 << 16, 1 << 16,
                                 0, nullptr);
    pipe.readEnd =
        CreateFileA(name.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(pipe.readEnd, &mode, nullptr, nullptr);
    return pipe;
}

// The disk files this process has open: a run that ends leaves none of its
// own behind, as the end of a process closes them (a close that a test made
// fail keeps its file open otherwise). Wine hands out the lowest free handle
// values, and a test process holds a few dozen: a scan of the first 256 finds
// a run's files. A file is its handle and its index: a run that moves the
// working directory frees its handle, and a file of the run may take the same
// value. Directories are left alone: the one open is the working directory's,
// which the system holds for the process and closes itself when the directory
// moves again (closed here, its value would go to the next run's standard
// handles, and the next move would close them under that run).
using OpenFile = std::pair<HANDLE, std::uint64_t>;

std::set<OpenFile> openDiskFiles() {
    std::set<OpenFile> files;
    for (std::uintptr_t value = 4; value < 4 * 256; value += 4) {
        HANDLE handle = reinterpret_cast<HANDLE>(value);
        DWORD flags;
        BY_HANDLE_FILE_INFORMATION information;
        if (GetHandleInformation(handle, &flags) && GetFileType(handle) == FILE_TYPE_DISK &&
            GetFileInformationByHandle(handle, &information) &&
            !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.insert({handle, (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow});
    }
    return files;
}

ChildResult runHere(const std::function<void()>& body, const std::vector<std::string>& writes, bool closeInput,
                    bool messages) {
    std::string scratch = makeScratchDirectory();
    std::string outPath = pathIn(scratch, "out"), errPath = pathIn(scratch, "err");
    HANDLE out = captureFile(outPath), err = captureFile(errPath);
    // Standard input: a file holding the input, as when a script's answers
    // are redirected to the program, or the lines as messages, written from
    // a thread of their own as from another process. (A plain pipe's end is
    // no end of file on Windows but a failed read: record_input_test shows it.)
    HANDLE input = nullptr;
    std::thread feeder;
    if (messages) {
        MessagePipe pipe = makeMessagePipe();
        input = pipe.readEnd;
        feeder = std::thread([&writes, feed = pipe.feed] {
            for (const std::string& bytes : writes) {
                DWORD put = 0;
                WriteFile(feed, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
            }
            FlushFileBuffers(feed);  // until every line has been read, or the reader has gone
            CloseHandle(feed);
        });
    } else {
        std::string inPath = pathIn(scratch, "in");
        writeWholeFile(inPath, writes.empty() ? "" : writes[0]);
        input = CreateFileA(inPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    const DWORD ids[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE saved[3];
    for (int i = 0; i < 3; ++i) saved[i] = GetStdHandle(ids[i]);
    std::filesystem::path directory = std::filesystem::current_path();
    SetStdHandle(STD_INPUT_HANDLE, closeInput ? nullptr : input);
    SetStdHandle(STD_OUTPUT_HANDLE, out);
    SetStdHandle(STD_ERROR_HANDLE, err);

    std::set<OpenFile> filesBefore = openDiskFiles();
    ChildResult result;
    resetChannelTable();
    resetEnding();
    platform::clearFaults();
    platform::noteStandardStreams();
    platform::setExitHook(throwChildEnded);
    try {
        body();
        result.status = 250;
    } catch (const ChildEnded& ended) {
        // A report's exit status is its whole diagnostic code; the low byte,
        // its message number, is what a POSIX parent sees of it as well.
        result.status = static_cast<int>(ended.status & 0xFF);
    }
    // What the end of a process would undo.
    for (void (*undo)() : undoers) undo();
    undoers.clear();
    platform::setExitHook(nullptr);
    platform::observeCalls(nullptr);
    platform::clearFaults();
    resetChannelTable();
    resetEnding();
    std::filesystem::current_path(directory);
    for (int i = 0; i < 3; ++i) SetStdHandle(ids[i], saved[i]);
    platform::noteStandardStreams();
    for (const OpenFile& file : openDiskFiles())
        if (!filesBefore.contains(file)) CloseHandle(file.first);

    CloseHandle(input);
    if (feeder.joinable()) feeder.join();

    CloseHandle(out);
    CloseHandle(err);
    result.out = readWholeFile(outPath);
    result.err = readWholeFile(errPath);
    std::filesystem::remove_all(scratch);
    return result;
}

}  // namespace

ChildResult runInChild(const std::function<void()>& body, const std::string& input, bool closeInput) {
    return runHere(body, {input}, closeInput, false);
}

ChildResult runWithTypedLines(const std::function<void()>& body, const std::vector<std::string>& lines) {
    return runHere(body, lines, false, true);
}

void endChild(int status) { platform::exitProcess(static_cast<std::uint32_t>(status)); }

void atChildEnd(void (*undo)()) { undoers.push_back(undo); }

// Signals are POSIX's: the tests that send one skip first.
ChildResult runAndSignal(const std::function<void()>&, int, int) { std::abort(); }
