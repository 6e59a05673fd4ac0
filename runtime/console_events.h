// SPDX-License-Identifier: Apache-2.0
// The console-event handler: what a control-C, control-BREAK or closing of
// the console does to the run.
#pragma once

// Reports a console event, closes the channels and ends the process as the
// event ends a program on this system (by the signal on POSIX). Returns
// without a word when the run is being ended already, by this thread or
// another, except that an ending that waits for Enter after a report ends
// at once, with the report's status.
void consoleEventHandler(int event);

// The name a report gives a console event.
const char* consoleEventName(int event);
