// SPDX-License-Identifier: Apache-2.0
// The writer's half of the meeting with the ending (see ending.cpp): count in,
// then look at the claim.
#include "runtime/write_in_flight.h"

#include "runtime/ending_state.h"

[[gnu::hot]] WriteInFlight::WriteInFlight(bool diskFile) : counted_(diskFile) {
    if (counted_) {
        ending::diskWritesInFlight.fetch_add(1);
        ++ending::ownDiskWritesInFlight;
    }
    if (ending::claimed.load() && !ending::held) {
        // Another thread is ending the run: this write does not begin, and
        // the ender need not wait for it.
        if (counted_) {
            --ending::ownDiskWritesInFlight;
            ending::diskWritesInFlight.fetch_sub(1);
        }
        ending::parkForGood();
    }
}

[[gnu::hot]] WriteInFlight::~WriteInFlight() {
    if (counted_) {
        --ending::ownDiskWritesInFlight;
        ending::diskWritesInFlight.fetch_sub(1);
    }
}
