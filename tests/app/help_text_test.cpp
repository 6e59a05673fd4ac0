// SPDX-License-Identifier: Apache-2.0
// The help each system gets: its lines fit the console, and the Windows help
// speaks of what cmd and PowerShell have and show, the statuses it gives
// being the codes that cmd shows for the reports they name.
#include "app/help_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <sstream>
#include <string>

namespace {

using platform::CommandConventions;

TEST(HelpText, EveryLineFitsAnEightyColumnConsole) {
    for (CommandConventions conventions : {CommandConventions::posix, CommandConventions::windows}) {
        std::istringstream lines(helpText(conventions));
        for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
    }
}

TEST(HelpText, WindowsHelpNamesWhatTheZipAndItsShellsHave) {
    const std::string help = helpText(CommandConventions::windows);
    for (const char* unix : {"printf", "man talvo", "/usr/", "share/talvo", "SIGINT", "128 plus", "| talvo"})
        EXPECT_EQ(help.find(unix), std::string::npos) << unix;
    for (const char* windows : {"talvo.exe < answers.txt", "cmd /c \"talvo.exe < answers.txt\"", "  /?  ", "talvo.txt",
                                "README-Windows.txt", "if %ERRORLEVEL% neq 0", "-1073741510"})
        EXPECT_NE(help.find(windows), std::string::npos) << windows;
}

// Each "-N for M" of the statuses is report M's code 0xC0000000 + M as the
// signed 32-bit number cmd shows.
TEST(HelpText, WindowsStatusesAreTheReportsCodesAsCmdShowsThem) {
    const std::string help = helpText(CommandConventions::windows);
    const std::regex shown(R"((-\d+) for (\d+))");
    int rows = 0;
    for (std::sregex_iterator match(help.begin(), help.end(), shown), end; match != end; ++match, ++rows) {
        const auto code = static_cast<std::int32_t>(0xC0000000u + std::stoul((*match)[2]));
        EXPECT_EQ(std::stol((*match)[1]), code) << match->str();
    }
    EXPECT_GE(rows, 3);
}

}  // namespace
