// SPDX-License-Identifier: Apache-2.0
// The seams of the test build's platform layer (platform_seams): fault plans
// that make any Nth read, write, cut, close, file query or thread start fail,
// or make a write take nothing; a call observer; an exit hook; the console
// device named after a file of a test's; a planned console (whether the
// process owns it, and the wait for Enter); and what the test build's front
// (seamed_front.cpp) asks of them before it hands a call to the backend. The
// program itself has none of them.
#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A hook that exitProcess and endByEvent call first, with the status the
// process is to end with. A hook that does not return (it may throw) lets a
// harness go on after a run has ended. Returns the hook it replaces, for a
// hook that runs its own step first and then hands over.
using ExitHook = void (*)(std::uint32_t status);
ExitHook setExitHook(ExitHook hook);

// The Nth call (counting from 1) of an operation from now on fails with
// error; a failing write first lets `transferred` of its bytes reach the
// file, as a disk that fills up does. One plan per operation; clearFaults
// drops all. describe is describeFile's query of a handle, startThread the
// start of the console-event thread.
enum class FaultOperation { read, write, cut, close, describe, startThread, count_ };
void injectFault(FaultOperation operation, int nth, int error, std::size_t transferred = 0);
// The Nth write from now on stops after `transferred` bytes, runs interlude,
// then finishes: a write caught in flight.
void pauseWrite(int nth, std::size_t transferred, void (*interlude)());
void clearFaults();
// Sees every call of every operation before any fault is taken (tests that
// count a run's calls); nullptr stops it.
using CallObserver = void (*)(FaultOperation operation, Handle handle);
void observeCalls(CallObserver observer);

// What to do with one call: error 0 and no interlude is the call as usual.
// A write that takes nothing stops where the backend's loop stops when the
// system's write takes no byte and reports no error: with none written and
// the backend's error for it.
struct Fault {
    int error = 0;
    std::size_t transferred = 0;
    void (*interlude)() = nullptr;
    bool takesNothing = false;
};

// The Nth write from now on meets a system write that takes no byte and
// reports no error; cleared by clearFaults as the other plans are.
void injectWriteTakingNothing(int nth);

// The console device is the file at path instead of the system's own (empty:
// the system's again), so that a test can open it in either mode.
void nameConsoleDevice(const std::string& path);

// The console a test gives the run in place of the system's: what
// consoleOwnership says, and a wait for Enter that writes its line to
// standard error (where the test sees whether it came, and that it came
// after the report), runs duringWait, if any, and returns. dropConsolePlan
// gives the system's own console back.
void planConsole(ConsoleOwnership ownership, void (*duringWait)() = nullptr);
void dropConsolePlan();

// Shows the call to the observer, if any, and takes the fault planned for
// it, if this is the call the plan names.
Fault takeFault(FaultOperation operation, Handle handle);

// Calls the exit hook, if one is set.
void runExitHook(std::uint32_t status);

}  // namespace platform
