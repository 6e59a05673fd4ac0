// SPDX-License-Identifier: Apache-2.0
// Start-up of the run: everything the process sets up before the dialogue.
#pragma once

// Holds the console events back (the program's entry does that first of all,
// before anything else), notes the standard streams, installs the
// console-event handler and fixes the floating-point environment. Does its
// work only the first time it is called.
void startUp();
