// SPDX-License-Identifier: Apache-2.0
// Start-up of the run: everything the process sets up before the dialogue.
#pragma once

// Holds the console events back, first of all, so that an event that comes
// from now on waits for its handler; then notes the standard streams,
// installs the console-event handler and fixes the floating-point
// environment. Does its work only the first time it is called.
void startUp();
