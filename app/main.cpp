// SPDX-License-Identifier: Apache-2.0
// The talvo program: with no argument, everything it does is in its entry
// (app/entry.cpp); an argument is --help, --version (or /? on Windows) or a
// mistake.
#include "app/command_line.h"
#include "app/entry.h"

int main(int argc, char** argv) {
    if (argc > 1) return answerCommandLine(argc, argv);
    runProgram();
}
