// SPDX-License-Identifier: Apache-2.0
// What each argument asks for: --help and --version everywhere, and the
// system's own help switch (/? on Windows) where the system has one.
#include "app/command_line.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, WhatAnArgumentAsksFor) {
    using enum CommandLineRequest;
    struct Case {
        const char* argument;
        const char* systemHelpSwitch;
        CommandLineRequest request;
    } cases[] = {
        {"--help", nullptr, help},    {"--help", "/?", help}, {"--version", nullptr, version},
        {"--version", "/?", version}, {"/?", "/?", help},     {"/?", nullptr, unknown},
        {"/h", "/?", unknown},        {"/?x", "/?", unknown}, {"-?", "/?", unknown},
        {"--HELP", nullptr, unknown}, {"", nullptr, unknown}, {"", "/?", unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(requestOf(c.argument, c.systemHelpSwitch), c.request)
            << c.argument << " with " << (c.systemHelpSwitch ? c.systemHelpSwitch : "no help switch");
}

// Windows programs are asked for help by /?; elsewhere it is an argument
// like any other.
TEST(CommandLine, SlashQuestionMarkIsHelpOnWindowsOnly) {
    EXPECT_EQ(requestOf("/?", platform::systemHelpSwitch()),
              TALVO_TESTS_ON_WINDOWS ? CommandLineRequest::help : CommandLineRequest::unknown);
}

}  // namespace
