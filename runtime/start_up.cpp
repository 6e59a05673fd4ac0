// SPDX-License-Identifier: Apache-2.0
// The order of the process's setup, before the dialogue begins.
#include "runtime/start_up.h"

#include "platform/platform.h"
#include "runtime/console_events.h"
#include "runtime/floating_point.h"

#include <atomic>

void startUp() {
    static std::atomic<bool> done{false};
    if (done.exchange(true)) return;
    platform::holdConsoleEvents();
    // Before any file is opened, so none takes a closed stream's place.
    platform::noteStandardStreams();
    platform::startConsoleEvents(consoleEventHandler);
    setUpFloatingPoint();
}
