// SPDX-License-Identifier: Apache-2.0
// The calls each backend gives the platform layer's front, which hands them
// on unchanged in the program (direct_front.cpp) and through the test seams
// in the test build (seamed_front.cpp): the calls a test can make fail, the
// console a test can plan, and the ends of the process, which a harness can
// hook.
#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::backend {

FileFacts describeFile(Handle handle);
IoResult readFile(Handle handle, void* buffer, std::size_t size);

// Writes size bytes, however many calls the system takes for them; done
// grows by what got through. Returns 0 or the error that stopped it.
int writeAll(Handle handle, const char* bytes, std::size_t size, std::size_t& done);
// The error writeAll stops with when one call of the system's write takes no
// byte and reports no error, as a device, a filter or a full pipe on some
// systems may.
int writeTookNothingError();
// After a write failed: a disk file that took done bytes of it is cut back
// to where the write began, so it keeps whole records only.
void cutBack(Handle handle, std::size_t done);
// After a read or a write failed with error: a console that has gone away is
// a console event.
void noticeFailure(Handle handle, int error);

// What writeFile hands back once writeAll has stopped: on error, a disk file
// is first cut back and a console that has gone away noticed.
inline IoResult finishWrite(Handle handle, std::size_t done, int error) {
    if (error == 0) return {done, 0};
    cutBack(handle, done);
    noticeFailure(handle, error);
    return {0, error};
}

int cutFile(Handle handle);
int closeFile(Handle handle);

// The system's console device for a console channel that mode connects (a
// write connects the output, a read the input), and its opening.
const char* systemConsoleName(OpenMode mode);
OpenResult openConsole(const char* device, OpenMode mode);

// startConsoleEvents, told whether the events' thread (or handler) may be
// had: when it may not, the events keep the system's default actions.
void startConsoleEvents(void (*handler)(int event), bool threadRefused);

// What the console tells of the process, and the wait for Enter on it.
ConsoleOwnership consoleOwnership();
void waitForEnter(std::string_view line);

[[noreturn]] void exitProcess(std::uint32_t status);
// The status the process ends with when the event ends it.
std::uint32_t eventStatus(int event);
[[noreturn]] void endByEvent(int event);

}  // namespace platform::backend
