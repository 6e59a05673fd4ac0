// SPDX-License-Identifier: Apache-2.0
// The console-event handler, run on the events' own thread, or on the main
// line when a read or write finds the console gone.
#include "runtime/console_events.h"

#include "runtime/diagnostic_code.h"
#include "runtime/ending.h"
#include "runtime/reports.h"

const char* consoleEventName(int event) {
    switch (event) {
    case 0: return "control-C";
    case 1: return "control-BREAK";
    case 2: return "menu-CLOSE";
    default: return "unknown";
    }
}

void consoleEventHandler(int event) {
    // The main line meets a console that went away while it is ending the
    // run already: its own ending goes on.
    if (holdsEnding()) return;
    // Another thread is ending the run; one that waits for Enter after its
    // report is done waiting.
    if (!tryClaimEnding()) {
        endWaitForEnter();
        return;
    }
    issueDiagnostic(diagnostic::consoleEvent, {consoleEventName(event)});
    endRunAfterEvent(event);
}
