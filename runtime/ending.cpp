// SPDX-License-Identifier: Apache-2.0
// Ending the run: the single claim on the ending, the wait for the writes in
// flight, the close and the exit.
//
// The claim and the writes meet as in Dekker's algorithm, every access
// sequentially consistent: a writer counts itself in and then looks at the
// claim; the ender claims and then looks at the count. At least one of the
// two sees the other, so either the write does not begin or the ender waits
// for it to end.
#include "runtime/ending.h"

#include "platform/platform.h"
#include "runtime/ending_state.h"

#include <chrono>
#include <thread>

namespace {

std::atomic<void (*)()> channelCloser{nullptr};

void waitForWritesInFlight() {
    while (ending::diskWritesInFlight.load() > ending::ownDiskWritesInFlight)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void closeChannels() {
    if (void (*close)() = channelCloser.load()) close();
}

// What every end does before the process goes: the claim, the channels
// closed, the disk writes in flight let finish.
void finishForEnd() {
    claimEnding();
    closeChannels();
    waitForWritesInFlight();
}

}  // namespace

void ending::parkForGood() {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

bool tryClaimEnding() {
    if (ending::held) return true;
    bool expected = false;
    if (!ending::claimed.compare_exchange_strong(expected, true)) return false;
    ending::held = true;
    return true;
}

bool holdsEnding() { return ending::held; }

void claimEnding() {
    // Another thread is ending the run; it will end the process.
    if (!tryClaimEnding()) ending::parkForGood();
}

void setChannelCloser(void (*closer)()) { channelCloser = closer; }

void endRun(std::uint32_t status) {
    finishForEnd();
    platform::exitProcess(status);
}

void endRunAfterReport(std::uint32_t status) {
    finishForEnd();
    // The files are whole and closed by now, while the report stays on the
    // screen for as long as the user needs.
    platform::ConsoleOwnership console = platform::consoleOwnership();
    if (console.ownConsole && console.consoleInput) {
        ending::statusWaiting = status;
        platform::waitForEnter(pressEnterLine);
    }
    platform::exitProcess(status);
}

void endWaitForEnter() {
    if (std::int64_t status = ending::statusWaiting.load(); status >= 0)
        platform::exitProcess(static_cast<std::uint32_t>(status));
}

void endRunAfterEvent(int event) {
    finishForEnd();
    platform::endByEvent(event);
}

void normalStop() { endRun(0); }
