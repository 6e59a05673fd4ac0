// Children for tests on Windows, which has no fork: the body runs on this
// process, with the standard handles swapped for the child's and its exit
// through the platform layer caught (see child_process.h).
#include "tests/support/child_process.h"

#include "channels/channel_table.h"
#include "platform/platform.h"
#include "runtime/stop.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <thread>

namespace {

struct ChildEnded {
    std::uint32_t status;
};

void throwChildEnded(std::uint32_t status) { throw ChildEnded{status}; }

std::vector<void (*)()> undoers;

// A file for a captured stream, that others may read, write and delete.
HANDLE captureFile(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The feeding end and the child's end of its standard input; a message pipe
// keeps each write a read of its own.
struct Input {
    HANDLE feed = nullptr;
    HANDLE child = nullptr;
};

Input makeInput(bool messages) {
    Input input;
    if (!messages) {
        CreatePipe(&input.child, &input.feed, nullptr, 1 << 16);
        return input;
    }
    static std::atomic<int> serial{0};
    std::string name = "\\\\.\\pipe\\talvo-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(serial++);
    input.feed = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_MESSAGE | PIPE_WAIT, 1, 1 << 16,
                                  1 << 16, 0, nullptr);
    input.child = CreateFileA(name.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(input.child, &mode, nullptr, nullptr);
    return input;
}

ChildResult runHere(const std::function<void()>& body, const std::vector<std::string>& writes, bool closeInput,
                    bool messages) {
    std::string scratch = makeScratchDirectory();
    std::string outPath = pathIn(scratch, "out"), errPath = pathIn(scratch, "err");
    HANDLE out = captureFile(outPath), err = captureFile(errPath);
    Input input = makeInput(messages);
    // The writes go in from a thread of their own, as from another process.
    std::thread feeder([&] {
        for (const std::string& bytes : writes) {
            DWORD put = 0;
            if (!bytes.empty()) WriteFile(input.feed, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
        }
        if (messages) FlushFileBuffers(input.feed);
        CloseHandle(input.feed);
    });

    const DWORD ids[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE saved[3];
    for (int i = 0; i < 3; ++i) saved[i] = GetStdHandle(ids[i]);
    std::filesystem::path directory = std::filesystem::current_path();
    SetStdHandle(STD_INPUT_HANDLE, closeInput ? nullptr : input.child);
    SetStdHandle(STD_OUTPUT_HANDLE, out);
    SetStdHandle(STD_ERROR_HANDLE, err);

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
        result.status = static_cast<int>(ended.status);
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

    CloseHandle(input.child);
    feeder.join();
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
