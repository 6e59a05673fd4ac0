// SPDX-License-Identifier: Apache-2.0
// Runs a piece of the program in a child, the way the program runs: its
// standard input fed with the given bytes, its standard output and error
// captured, its exit status (or the signal that ended it) reported.
//
// On POSIX the child is a forked process, its input a pipe. Windows has no fork: there the
// body runs on this process, on the calling thread, with the standard handles
// swapped for the child's (its input a file holding the input, as when a
// script's answers are redirected to the program, or a message pipe for
// typed lines; its output and error files), and the exit through the platform
// layer caught and turned into the status; when it ends, the run's channels
// and the disk files it left open are closed, the faults and watchers dropped, the working directory put back
// and allocations allowed again, as the end of a process would. A body must
// therefore end through the program's own exits or endChild, never _exit.
#pragma once

#include "tests/support/scratch_files.h"

#include <functional>
#include <string>
#include <vector>

struct ChildResult {
    int status = -1;  // exit status, or -1 when a signal ended the child
    int signal = 0;
    bool coreDumped = false;
    std::string out;
    std::string err;
};

// body runs in a fresh child with an empty channel table, no faults planned,
// the four console-event signals at their default actions (as a program
// started from a terminal has them) and the standard streams noted. If body
// returns, the child exits with status 250. When closeInput is set the child
// starts with its standard input closed.
ChildResult runInChild(const std::function<void()>& body, const std::string& input = "", bool closeInput = false);

// POSIX only (tests that use it skip elsewhere): runs body in a child that
// has done the program's startUp, and sends it `signal` once the child has
// written its first bytes to standard output and `delayMicroseconds` more
// have passed.
ChildResult runAndSignal(const std::function<void()>& body, int signal, int delayMicroseconds = 0);

// Like runInChild, but standard input delivers the lines one read at a
// time, as a person typing answers does (a socket, or a message pipe on
// Windows, that keeps each line a message of its own).
ChildResult runWithTypedLines(const std::function<void()>& body, const std::vector<std::string>& lines);

// Ends a child's body with status, as the program's exit does.
[[noreturn]] void endChild(int status);

// Runs at the end of every child run on this process (Windows), to undo what
// a body changed for the whole process; nothing on POSIX, where the child's
// process simply ends.
void atChildEnd(void (*undo)());
