// SPDX-License-Identifier: Apache-2.0
// talvo's entry: the console events held back before anything else happens,
// start-up, then the run, which ends the process itself.
#include "app/entry.h"

#include "binning/binning_run.h"
#include "platform/platform.h"
#include "runtime/diagnostic_code.h"
#include "runtime/reports.h"
#include "runtime/start_up.h"

#include <new>

void runProgram() {
    // First of all: an event that comes now waits for its handler.
    platform::holdConsoleEvents();
    startUp();
    try {
        run();
    } catch (const std::bad_alloc&) {
        // Memory that could not be had anywhere in the run.
        issueDiagnostic(diagnostic::outOfMemory, {});
    }
}
