// SPDX-License-Identifier: Apache-2.0
// The test build's way back to the start of a run for the channel table
// (channels_testing); the program has none.
#pragma once

// Forgets every channel, as at the start of a run.
void resetChannelTable();
