// SPDX-License-Identifier: Apache-2.0
// The test build's way back to the start of a run for the ending.
#include "runtime/ending_reset.h"

#include "runtime/ending_state.h"

void resetEnding() {
    ending::claimed = false;
    ending::held = false;
    ending::diskWritesInFlight = 0;
    ending::ownDiskWritesInFlight = 0;
    ending::statusWaiting = -1;
}
