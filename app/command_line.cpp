// SPDX-License-Identifier: Apache-2.0
// Answers the command line: the help (help_text.cpp) or the version, and the
// refusal of any other argument.
#include "app/command_line.h"

#include "app/help_text.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view versionText = "talvo " TALVO_VERSION
                                         "\n"
                                         "License Apache-2.0: the Apache License, Version 2.0.\n";

// Why the C library's streams and not platform/, through which every other
// output goes: the command line is answered before start-up, outside the run,
// so its texts are no unit's records (written whole or not at all) and a
// failure to write them is no report of the run; a plain standard output, with
// the host's line ends, is all they need.
// Writes text on standard output and gives 0; a failed write is said on
// standard error, as GNU tools say it, with the C library's text for the
// error, and gives 1.
int say(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    // Each way the two calls fail is a failed write, which set errno.
    std::fprintf(stderr, "talvo: write error: %s\n", std::strerror(errno));
    return 1;
}

}  // namespace

CommandLineRequest requestOf(std::string_view argument, const char* systemHelpSwitch) {
    if (argument == "--help" || (systemHelpSwitch != nullptr && argument == systemHelpSwitch))
        return CommandLineRequest::help;
    if (argument == "--version") return CommandLineRequest::version;
    return CommandLineRequest::unknown;
}

int answerCommandLine(int argumentCount, const char* const* arguments) {
    const char* systemHelpSwitch = platform::systemHelpSwitch();
    for (int i = 1; i < argumentCount; ++i) {
        if (requestOf(arguments[i], systemHelpSwitch) == CommandLineRequest::unknown) {
            std::fprintf(stderr, "talvo: unknown argument '%s'; see 'talvo --help'\n", arguments[i]);
            return 2;
        }
    }
    if (requestOf(arguments[1], systemHelpSwitch) == CommandLineRequest::help)
        return say(helpText(platform::commandConventions()));
    return say(versionText);
}
