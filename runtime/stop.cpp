// SPDX-License-Identifier: Apache-2.0
// Ending the run: the single claim on the ending, the writes it waits for,
// the close and the exit.
//
// The claim and the writes meet as in Dekker's algorithm, every access
// sequentially consistent: a writer counts itself in and then looks at the
// claim; the ender claims and then looks at the count. At least one of the
// two sees the other, so either the write does not begin or the ender waits
// for it to end.
#include "runtime/stop.h"

#include "channels/channel_table.h"
#include "platform/platform.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<bool> endingClaimed{false};
std::atomic<int> diskWritesInFlight{0};
thread_local bool endingHeld = false;
thread_local int ownDiskWritesInFlight = 0;  // the ender's own do not hold it up

[[noreturn]] void parkForGood() {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void waitForWritesInFlight() {
    while (diskWritesInFlight.load() > ownDiskWritesInFlight)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

}  // namespace

bool tryClaimEnding() {
    if (endingHeld) return true;
    bool expected = false;
    if (!endingClaimed.compare_exchange_strong(expected, true)) return false;
    endingHeld = true;
    return true;
}

bool holdsEnding() { return endingHeld; }

void claimEnding() {
    // Another thread is ending the run; it will end the process.
    if (!tryClaimEnding()) parkForGood();
}

[[gnu::hot]] WriteInFlight::WriteInFlight(bool diskFile) : counted_(diskFile) {
    if (counted_) {
        diskWritesInFlight.fetch_add(1);
        ++ownDiskWritesInFlight;
    }
    if (endingClaimed.load() && !endingHeld) {
        // Another thread is ending the run: this write does not begin, and
        // the ender need not wait for it.
        if (counted_) {
            --ownDiskWritesInFlight;
            diskWritesInFlight.fetch_sub(1);
        }
        parkForGood();
    }
}

[[gnu::hot]] WriteInFlight::~WriteInFlight() {
    if (counted_) {
        --ownDiskWritesInFlight;
        diskWritesInFlight.fetch_sub(1);
    }
}

void endRun(std::uint32_t status) {
    claimEnding();
    closeAllChannels();
    waitForWritesInFlight();
    platform::exitProcess(status);
}

void endRunAfterEvent(int event) {
    claimEnding();
    closeAllChannels();
    waitForWritesInFlight();
    platform::endByEvent(event);
}

void normalStop() { endRun(0); }

void resetEnding() {
    endingClaimed = false;
    endingHeld = false;
    diskWritesInFlight = 0;
    ownDiskWritesInFlight = 0;
}
