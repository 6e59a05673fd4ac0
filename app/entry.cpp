// SPDX-License-Identifier: Apache-2.0
// talvo's entry: start-up, which first of all holds the console events back,
// then the run, which ends the process itself.
#include "app/entry.h"

#include "binning/run_driver.h"
#include "runtime/diagnostic_code.h"
#include "runtime/reports.h"
#include "runtime/start_up.h"

#include <new>

void runProgram() {
    startUp();
    try {
        run();
    } catch (const std::bad_alloc&) {
        // Memory that could not be had anywhere in the run.
        issueDiagnostic(diagnostic::outOfMemory, {});
    }
}
