// SPDX-License-Identifier: Apache-2.0
// The program's front of the platform layer: each call goes straight to the
// backend, with no fault plan or hook in between.
#include "platform/backend.h"

namespace platform {

FileFacts describeFile(Handle handle) { return backend::describeFile(handle); }

IoResult readFile(Handle handle, void* buffer, std::size_t size) { return backend::readFile(handle, buffer, size); }

[[gnu::hot]] IoResult writeFile(Handle handle, const void* data, std::size_t size) {
    std::size_t done = 0;
    int error = backend::writeAll(handle, static_cast<const char*>(data), size, done);
    return backend::finishWrite(handle, done, error);
}

OpenResult openConsole(OpenMode mode) { return backend::openConsole(backend::systemConsoleName(mode), mode); }

int cutFile(Handle handle) { return backend::cutFile(handle); }

int closeFile(Handle handle) { return backend::closeFile(handle); }

void startConsoleEvents(void (*handler)(int event)) { backend::startConsoleEvents(handler, false); }

ConsoleOwnership consoleOwnership() { return backend::consoleOwnership(); }

void waitForEnter(std::string_view line) { backend::waitForEnter(line); }

void exitProcess(std::uint32_t status) { backend::exitProcess(status); }

void endByEvent(int event) { backend::endByEvent(event); }

}  // namespace platform
