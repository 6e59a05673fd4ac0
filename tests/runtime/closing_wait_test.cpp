// SPDX-License-Identifier: Apache-2.0
// The wait for Enter at the end of a run: only after a report on standard
// error, and only where the process is alone on a console of its own that is
// also its standard input; never after a stop that follows the dialogue's
// last answer, nor after a console event. The console is planned through the
// test build's seam, whose wait writes its line to standard error.
#include "channels/open_channel.h"
#include "platform/seams.h"
#include "runtime/console_events.h"
#include "runtime/ending.h"
#include "runtime/reports.h"
#include "runtime/square_root.h"
#include "tests/support/child_process.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "tests/support/threads_test.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <exception>
#include <functional>
#include <string>
#include <thread>

namespace {

class ClosingWait : public ScratchTest {};

TEST_F(ClosingWait, OnlyAfterAReportOnAConsoleOfItsOwnThatIsItsInput) {
    const std::string log = pathIn(directory, "talvo.log");
    struct Ending {
        const char* what;
        std::function<void()> end;
        std::string err;
        int status;  // -1: the event's own, which differs between systems
        bool report;
    } endings[] = {
        {"severe report",
         [] {
             issueDiagnostic(diagnostic::syntaxError, {5, "CONIN$"});
         },
         reportLine(59, "list-directed I/O syntax error", 5, "CONIN$"), 59, true},
        {"math-library report", [] { squareRoot(-1.0); },
         "\r\r\nrun-time error M6201: MATH\r\r\n- sqrt: DOMAIN error\r\r\n", 3, true},
        // A report raised by the closing of the normal stop ends the run too.
        {"report of the stop's closing",
         [&] {
             openChannel(16, log.data(), log.size(), {.mode = OpenMode::openOrCreate});
             platform::injectFault(platform::FaultOperation::close, 1, EIO);
             normalStop();
         },
         reportLine(28, "CLOSE error", 16, "\"Unknown\""), 28, true},
        {"normal stop", [] { normalStop(); }, "", 0, false},
        // As after the missing data file: a status, and no report.
        {"stop with a status after the last answer", [] { endRun(diagnostic::fileNotFound); }, "", 29, false},
        {"console event", [] { consoleEventHandler(1); }, eventReport("control-BREAK"), -1, false},
    };
    for (bool ownConsole : {false, true}) {
        for (bool consoleInput : {false, true}) {
            for (const Ending& ending : endings) {
                ChildResult result = runInChild([&] {
                    platform::planConsole({ownConsole, consoleInput});
                    atChildEnd(platform::dropConsolePlan);
                    ending.end();
                });
                bool waits = ending.report && ownConsole && consoleInput;
                std::string what = std::string(ending.what) + (ownConsole ? ", own console" : ", shared console") +
                                   (consoleInput ? ", console input" : ", other input");
                EXPECT_EQ(result.err, ending.err + (waits ? std::string(pressEnterLine) : "")) << what;
                if (ending.status >= 0) {
                    EXPECT_EQ(result.status, ending.status) << what;
                }
            }
        }
    }
}

// A console event while the ending waits for Enter (control-C, or the
// closing of the window) ends the wait: the process ends at once, with the
// report's status, and the event is not reported.
THREADS_TEST_F(ClosingWait, AConsoleEventEndsTheWaitWithTheReportsStatus) {
    ChildResult result = runInChild([] {
        platform::planConsole({.ownConsole = true, .consoleInput = true}, [] {
            // The event comes on a thread of its own. Where the end of a
            // child run comes back as an exception (Windows), it is handed on
            // to this thread.
            std::exception_ptr ended;
            std::thread([&ended] {
                try {
                    consoleEventHandler(0);
                } catch (...) {
                    ended = std::current_exception();
                }
            }).join();
            if (ended) std::rethrow_exception(ended);
            endChild(100);  // the event left the wait going on
        });
        atChildEnd(platform::dropConsolePlan);
        issueDiagnostic(diagnostic::syntaxError, {5, "CONIN$"});
    });
    EXPECT_EQ(result.err, reportLine(59, "list-directed I/O syntax error", 5, "CONIN$") + std::string(pressEnterLine));
    EXPECT_EQ(result.status, 59);
}

}  // namespace
