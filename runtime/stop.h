// SPDX-License-Identifier: Apache-2.0
// The ways the run ends. Exactly one thread ends the run: the first to claim
// the ending (the main line's fatal path or stop, or the console-event
// handler) finishes it; a later claimant from another thread waits for the
// process to end and never writes a report. The ending never cuts a record
// in flight: it waits for a write to a disk file that has begun, and once it
// is claimed no write of another thread begins.
#pragma once

#include <cstdint>

// Claims the ending for this thread. Returns at once when this thread already
// holds it or gets it now; otherwise parks the thread for good.
void claimEnding();

// Claims the ending for this thread and returns true, or returns false when
// another thread holds it already.
bool tryClaimEnding();

// True when this thread holds the ending.
bool holdsEnding();

// Brackets one record handed to the system (with the cut that may follow
// it). A write that finds the ending claimed by another thread does not
// begin: the thread parks for good. A write to a disk file is waited for by
// the ending; a pipe takes a record whole or not at all, and a device keeps
// nothing, so their writes are not.
class WriteInFlight {
public:
    explicit WriteInFlight(bool diskFile);
    ~WriteInFlight();
    WriteInFlight(const WriteInFlight&) = delete;
    WriteInFlight& operator=(const WriteInFlight&) = delete;

private:
    bool counted_;
};

// Closes every channel no operation holds, lets a disk write in flight
// finish, and ends the process with status.
[[noreturn]] void endRun(std::uint32_t status);

// The same for a console event, ending the process as the system ends a
// program that the event stops.
[[noreturn]] void endRunAfterEvent(int event);

// The normal stop: closes the channels and exits with status 0, silently.
[[noreturn]] void normalStop();

// For a harness that runs the program again in the same process after an
// ending came back to it through the exit hook (a fuzzer, a test's child run
// on a system without fork): no ending is claimed and no write is in flight,
// as at the start of a run. Only for a single thread.
void resetEnding();
