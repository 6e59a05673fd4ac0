// SPDX-License-Identifier: Apache-2.0
// What the test build's front (seamed_calls.cpp) asks of the fault plans and
// of the exit hook before it hands a call to the backend.
#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// What to do with one call: error 0 and no interlude is the call as usual.
struct Fault {
    int error = 0;
    std::size_t transferred = 0;
    void (*interlude)() = nullptr;
};

// Shows the call to the observer, if any, and takes the fault planned for
// it, if this is the call the plan names.
Fault takeFault(FaultOperation operation, Handle handle);

// Calls the exit hook, if one is set.
void runExitHook(std::uint32_t status);

}  // namespace platform
