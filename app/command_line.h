// SPDX-License-Identifier: Apache-2.0
// What talvo says when it is started with arguments: the dialogue takes none,
// so the command line holds only --help and --version (and the system's own
// way to ask for help, /? on Windows).
#pragma once

#include <string_view>

enum class CommandLineRequest { help, version, unknown };

// What an argument asks for, where systemHelpSwitch is the system's own
// argument for the help (nullptr: none).
CommandLineRequest requestOf(std::string_view argument, const char* systemHelpSwitch);

// Answers --help (or the system's help switch) or --version on standard
// output (status 0, or 1 when that write fails, said on standard error), or
// names any other argument on standard error (status 2); returns the exit
// status.
int answerCommandLine(int argumentCount, const char* const* arguments);
