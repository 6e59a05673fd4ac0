// SPDX-License-Identifier: Apache-2.0
// Whole runs on a console of their own that is their input, as a double
// click starts them (planned through the test build's seam, whose wait
// writes its line to standard error): a run that a report ends waits for
// Enter after it; a run that ends after its last answer, with the closing
// answer or after the missing data file's message, does not.
#include "app/entry.h"
#include "platform/seams.h"
#include "runtime/ending.h"
#include "tests/support/child_process.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ClosingWaitOfARun : public ScratchTest {};

TEST_F(ClosingWaitOfARun, AfterAReportOnly) {
    writeWholeFile(pathIn(directory, "d.txt"), "# x y\n1 0.5\n2 1.5\n3 2.5\n");
    writeWholeFile(pathIn(directory, "one.txt"), "1 0.5\n");
    const std::string wait(pressEnterLine);
    struct Case {
        const char* what;
        std::string answers;
        std::string err;
        int status;
    } cases[] = {
        {"complete run", "d.txt\nh.txt\n2\n0\n1\n3\n99\n", "", 0},
        {"missing data file", "none.txt\nh.txt\n2\n99\n", "", 29},
        {"bad answer", "d.txt\nh.txt\nx\n", reportLine(59, "list-directed I/O syntax error", 5, "CONIN$") + wait, 59},
        {"answers run out", "d.txt\n", reportLine(24, "end-of-file during read", 5, "CONIN$") + wait, 24},
        {"one value", "one.txt\nh.txt\n2\n", "\r\r\nrun-time error M6201: MATH\r\r\n- sqrt: DOMAIN error\r\r\n" + wait,
         3},
    };
    for (const Case& c : cases) {
        ChildResult result = runInChild(
            [&] {
                std::filesystem::current_path(directory);
                platform::planConsole({.ownConsole = true, .consoleInput = true});
                atChildEnd(platform::dropConsolePlan);
                runProgram();
            },
            c.answers);
        EXPECT_EQ(result.err, c.err) << c.what;
        EXPECT_EQ(result.status, c.status) << c.what;
    }
}

}  // namespace
