// SPDX-License-Identifier: Apache-2.0
// The program's whole run, from the first held console event to the end of
// the process; main only calls it, so a test can run the program as it ships.
#pragma once

// Holds the console events, starts up and runs; the run ends the process.
void runProgram();
