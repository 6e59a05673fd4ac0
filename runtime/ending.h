// SPDX-License-Identifier: Apache-2.0
// The ways the run ends. Exactly one thread ends the run: the first to claim
// the ending (the main line's fatal path or stop, or the console-event
// handler) finishes it; a later claimant from another thread waits for the
// process to end and never writes a report.
#pragma once

#include <cstdint>
#include <string_view>

// Claims the ending for this thread. Returns at once when this thread already
// holds it or gets it now; otherwise parks the thread for good.
void claimEnding();

// Claims the ending for this thread and returns true, or returns false when
// another thread holds it already.
bool tryClaimEnding();

// True when this thread holds the ending.
bool holdsEnding();

// What closes the channels at the end: the channels register it when they
// connect their first one, so the ending needs to know nothing of them.
void setChannelCloser(void (*closer)());

// Closes every channel no operation holds, lets a disk write in flight
// finish, and ends the process with status, at once: the stops that come
// after the dialogue's last answer, which say nothing on standard error.
[[noreturn]] void endRun(std::uint32_t status);

// The end after a report on standard error. Where the process is alone on a
// console of its own that is also its standard input (a double click
// started it, and the console's window goes when it ends), it first shows
// pressEnterLine on the console and waits for Enter, so that the report can
// be read; otherwise, as endRun.
[[noreturn]] void endRunAfterReport(std::uint32_t status);

// The line that says so, in the dialogue's language, with its line end.
inline constexpr std::string_view pressEnterLine = "Premere Invio per chiudere.\r\n";

// For a console event on another thread than the ending's: where the ending
// waits for Enter, the event ends the wait, and the process ends at once
// with the report's status; otherwise returns.
void endWaitForEnter();

// The same for a console event, ending the process as the system ends a
// program that the event stops; it never waits: the user has just asked
// for the end.
[[noreturn]] void endRunAfterEvent(int event);

// The normal stop: closes the channels and exits with status 0, silently.
[[noreturn]] void normalStop();
