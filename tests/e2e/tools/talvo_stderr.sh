#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Prints what talvo wrote to standard error, kept in FILE. Under a user-mode
# emulator (TALVO_EMULATOR set, as the tests of the builds for other
# processors have it), a program ended by a signal whose default action dumps
# core (SIGQUIT) gets a last line from the emulator itself ("qemu: uncaught
# target signal 3 (Quit) - core dumped", even with no core file): that line is
# left out.
#   usage: talvo_stderr.sh FILE
if [ -n "${TALVO_EMULATOR:-}" ]; then
    perl -0777 -pe 's/(^|\n)\Kqemu: uncaught target signal [0-9]+ \([^)\n]*\) - core dumped\n\z//' "$1"
else
    cat "$1"
fi
