// SPDX-License-Identifier: Apache-2.0
// The test build's front of the platform layer: the one place, for every
// backend, where a planned fault takes the place of a call (or stops a write
// part-way, or has it take nothing), where a test names the console device
// or plans the console the run finds, and where the exit hook sees the
// process end.
#include "platform/backend.h"
#include "platform/seams.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace platform {
namespace {

std::mutex consoleDeviceLock;
std::string consoleDeviceName;  // empty: the system's own

// The planned console: its two answers as bits, or unplanned.
constexpr int unplanned = -1;
std::atomic<int> consolePlan{unplanned};
std::atomic<void (*)()> duringPlannedWait{nullptr};

}  // namespace

void planConsole(ConsoleOwnership ownership, void (*duringWait)()) {
    duringPlannedWait = duringWait;
    consolePlan = (ownership.ownConsole ? 1 : 0) | (ownership.consoleInput ? 2 : 0);
}

void dropConsolePlan() {
    consolePlan = unplanned;
    duringPlannedWait = nullptr;
}

ConsoleOwnership consoleOwnership() {
    int plan = consolePlan.load();
    if (plan == unplanned) return backend::consoleOwnership();
    return {(plan & 1) != 0, (plan & 2) != 0};
}

void waitForEnter(std::string_view line) {
    if (consolePlan.load() == unplanned) {
        backend::waitForEnter(line);
        return;
    }
    if (Handle error = standardHandle(StandardStream::error); error != invalidHandle) {
        std::size_t done = 0;
        backend::writeAll(error, line.data(), line.size(), done);
    }
    if (void (*interlude)() = duringPlannedWait.load()) interlude();
}

void nameConsoleDevice(const std::string& path) {
    std::lock_guard<std::mutex> hold(consoleDeviceLock);
    consoleDeviceName = path;
}

OpenResult openConsole(OpenMode mode) {
    std::string device;
    {
        std::lock_guard<std::mutex> hold(consoleDeviceLock);
        device = consoleDeviceName.empty() ? backend::systemConsoleName(mode) : consoleDeviceName;
    }
    return backend::openConsole(device.c_str(), mode);
}

FileFacts describeFile(Handle handle) {
    if (Fault fault = takeFault(FaultOperation::describe, handle); fault.error != 0)
        return {FileKind::character, {}, fault.error};
    return backend::describeFile(handle);
}

IoResult readFile(Handle handle, void* buffer, std::size_t size) {
    if (Fault fault = takeFault(FaultOperation::read, handle); fault.error != 0) {
        backend::noticeFailure(handle, fault.error);
        return {0, fault.error};
    }
    return backend::readFile(handle, buffer, size);
}

// A faulted write lets `transferred` bytes through, runs the interlude, and
// then fails (or, with no error planned, finishes), as a disk that fills up
// part-way or a write caught in flight does. A write planned to take nothing
// meets a system write that takes no byte: it stops there, as the backend's
// own loop does.
IoResult writeFile(Handle handle, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    Fault fault = takeFault(FaultOperation::write, handle);
    if (fault.takesNothing) return backend::finishWrite(handle, 0, backend::writeTookNothingError());
    std::size_t done = 0;
    int error = 0;
    if (fault.error != 0 || fault.interlude != nullptr) {
        error = backend::writeAll(handle, bytes, std::min(size, fault.transferred), done);
        if (error == 0 && fault.interlude != nullptr) fault.interlude();
        if (error == 0) error = fault.error;
    }
    if (error == 0) error = backend::writeAll(handle, bytes + done, size - done, done);
    return backend::finishWrite(handle, done, error);
}

int cutFile(Handle handle) {
    if (Fault fault = takeFault(FaultOperation::cut, handle); fault.error != 0) return fault.error;
    return backend::cutFile(handle);
}

int closeFile(Handle handle) {
    if (Fault fault = takeFault(FaultOperation::close, handle); fault.error != 0) return fault.error;
    return backend::closeFile(handle);
}

void startConsoleEvents(void (*handler)(int event)) {
    bool refused = takeFault(FaultOperation::startThread, invalidHandle).error != 0;
    backend::startConsoleEvents(handler, refused);
}

void exitProcess(std::uint32_t status) {
    runExitHook(status);
    backend::exitProcess(status);
}

void endByEvent(int event) {
    runExitHook(backend::eventStatus(event));
    backend::endByEvent(event);
}

}  // namespace platform
