// SPDX-License-Identifier: Apache-2.0
// What talvo says when it is started with arguments: the dialogue takes none,
// so the command line holds only --help and --version.
#pragma once

// Answers --help or --version on standard output (status 0, or 1 when that
// write fails, said on standard error), or names any other argument on
// standard error (status 2); returns the exit status.
int answerCommandLine(int argumentCount, const char* const* arguments);
