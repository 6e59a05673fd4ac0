// SPDX-License-Identifier: Apache-2.0
// Start-up of the run, the console-event handler, and the floating-point setup.
#pragma once

// Holds the console events back (the program's entry does that first of all,
// before anything else), notes the standard streams, installs the
// console-event handler and fixes the floating-point environment. Does its
// work only the first time it is called.
void startUp();

// Reports a console event, closes the channels and ends the process as the
// event ends a program on this system (by the signal on POSIX). Returns
// without a word when the run is being ended already, by this thread or
// another.
void consoleEventHandler(int event);

// The name a report gives a console event.
const char* consoleEventName(int event);

// Clears the floating-point flags, masks every exception, and has every
// result rounded to double, to nearest.
void setUpFloatingPoint();
