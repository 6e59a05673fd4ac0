// SPDX-License-Identifier: Apache-2.0
// The test build's way back to the start of a run for the ending
// (runtime_testing); the program has none.
#pragma once

// For a harness that runs the program again in the same
// process after an ending came back to it through the exit hook (a fuzzer, a
// test's child run on a system without fork): no ending is claimed or waits
// and no write is in flight, as at the start of a run. Only for a single thread.
void resetEnding();
