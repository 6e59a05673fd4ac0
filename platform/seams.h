// SPDX-License-Identifier: Apache-2.0
// What the test build's front (seamed_calls.cpp) asks of the fault plans and
// of the exit hook before it hands a call to the backend.
#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// What to do with one call: error 0 and no interlude is the call as usual.
// A write that takes nothing goes to the backend, whose first call of the
// system's write then takes no byte and reports no error.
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

// Shows the call to the observer, if any, and takes the fault planned for
// it, if this is the call the plan names.
Fault takeFault(FaultOperation operation, Handle handle);

// Calls the exit hook, if one is set.
void runExitHook(std::uint32_t status);

}  // namespace platform
