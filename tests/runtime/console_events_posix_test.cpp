// SPDX-License-Identifier: Apache-2.0
// The console events turned into reports (early ones, ignored ones, a
// terminal that hangs up, no event thread). POSIX only, and built there only:
// the events arrive as signals, and the console is a terminal. On Windows the
// console events are tested end to end, on a pseudo-terminal under Wine
// (tests/e2e/cases/console-events-at-each-prompt).
#include "channels/open_channel.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "runtime/square_root.h"
#include "runtime/start_up.h"
#include "tests/support/child_process.h"
#include "tests/support/report_lines.h"
#include "tests/support/system.h"
#include "tests/support/threads_test.h"
#include "textio/record_writer.h"
#include "textio/value_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

THREADS_TEST(ConsoleEvents, ReportAndEndByTheSignal) {
    struct Case {
        int signal;
        const char* name;
    } cases[] = {
        {SIGINT, "control-C"},
        {SIGQUIT, "control-BREAK"},
        {SIGHUP, "menu-CLOSE"},
        {SIGTERM, "unknown"},
    };
    for (const Case& c : cases) {
        // The child waits for an answer, holding channel 5, when the event comes.
        ChildResult result = runAndSignal(
            [] {
                writeItems(6, {textItem("prompt")});
                double answer;
                readValue(5, realTarget(answer));
            },
            c.signal);
        EXPECT_EQ(result.err, eventReport(c.name));
        // Ended by the signal itself, as a shell expects; no core file.
        EXPECT_EQ(result.signal, c.signal) << c.name;
        EXPECT_FALSE(result.coreDumped) << c.name;
    }
}

THREADS_TEST(ConsoleEvents, AnEarlySignalWaitsForItsHandler) {
    ChildResult result = runInChild([] {
        platform::holdConsoleEvents();  // what the program does first of all
        // Before the handler exists. Were it not held, a signal a process
        // sends itself would end it before kill returns.
        kill(getpid(), SIGINT);
        startUp();
        pause();
        _exit(99);
    });
    EXPECT_EQ(result.err, eventReport("control-C"));
    EXPECT_EQ(result.signal, SIGINT);
}

THREADS_TEST(ConsoleEvents, SignalsStartedIgnoredStayIgnored) {
    // As under nohup, or after trap '' INT HUP in a shell.
    ChildResult result = runInChild([] {
        signal(SIGHUP, SIG_IGN);
        signal(SIGINT, SIG_IGN);
        startUp();
        // A signal that were taken would come before the one sent after it:
        // it is the event thread's at once if the thread waits already, and
        // the lower-numbered first of those waiting for it otherwise.
        kill(getpid(), SIGHUP);
        kill(getpid(), SIGINT);
        kill(getpid(), SIGTERM);
        pause();
        _exit(99);
    });
    EXPECT_EQ(result.err, eventReport("unknown"));
    EXPECT_EQ(result.signal, SIGTERM);
}

THREADS_TEST(ConsoleEvents, WithoutAnEventThreadSignalsKeepTheirDefaultActions) {
    ChildResult result = runInChild([] {
        platform::injectFault(platform::FaultOperation::startThread, 1, EAGAIN);
        startUp();
        kill(getpid(), SIGINT);  // delivered at once when not held
        _exit(99);
    });
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.signal, SIGINT) << "status " << result.status;
}

// A pseudo-terminal as the console; its other side closes (the terminal
// window goes away) before or while the main line reads an answer or writes.
// The terminal is not the child's controlling one, so no SIGHUP comes: the
// main line itself must take the hang-up for the console's closing.
THREADS_TEST(ConsoleEvents, ATerminalThatHangsUpIsMenuClose) {
    struct Case {
        const char* what;
        bool whileReading;  // else: closed before a write to it
        bool hangUpIgnored;
    } cases[] = {
        {"closed under a read", true, false},
        {"closed before a write", false, false},
        {"closed under a read, SIGHUP ignored", true, true},
    };
    // Under a user-mode emulator (the builds for other processors) the main
    // line's own end by SIGHUP never comes: the emulator ends a program that a
    // signal stops by sending that signal to its whole process, and the event
    // thread, waiting in sigwait for it, takes it there; the process waits for
    // ever. Only the case with SIGHUP ignored runs there.
    bool emulated = std::getenv("TALVO_EMULATOR") != nullptr;
    for (const Case& c : cases) {
        if (emulated && !c.hangUpIgnored) continue;
        ChildResult result = runInChild([&] {
            int master = posix_openpt(O_RDWR | O_NOCTTY);
            if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(200);
            int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
            if (terminal < 0) _exit(200);
            dup2(terminal, c.whileReading ? 0 : 1);
            close(terminal);
            if (c.hangUpIgnored) signal(SIGHUP, SIG_IGN);
            startUp();
            if (c.whileReading) {
                // Closed once the main line waits in its read.
                std::thread([master, reader = threadId()] {
                    waitFor([reader] { return threadAsleep(reader); });
                    close(master);
                }).detach();
                double answer;
                readValue(5, realTarget(answer));
            } else {
                close(master);
                writeItems(6, {textItem("prompt")});
            }
            _exit(99);
        });
        ASSERT_NE(result.status, 200) << "no pseudo-terminal to test with";
        if (c.hangUpIgnored) {
            // An ordinary failed read: the end of the input or an error.
            EXPECT_TRUE(result.status == 24 || result.status == 39) << c.what << ": " << result.status;
            EXPECT_TRUE(result.err.ends_with("unit 5, file CONIN$\r\r\n")) << c.what << ": " << result.err;
        } else {
            EXPECT_EQ(result.err, eventReport("menu-CLOSE")) << c.what;
            EXPECT_EQ(result.signal, SIGHUP) << c.what;
        }
    }
    if (emulated) GTEST_SKIP() << "a hang-up met by the main line ends no emulated process (see above)";
}

// An event comes while a record is in flight on another thread: the
// handler claims the ending and waits for the record. The main line's own
// report, coming second, is never written: the handler finishes the run.
THREADS_TEST(ConsoleEvents, TheEventThatComesFirstEndsTheRun) {
    std::string directory = makeScratchDirectory();
    std::string path = directory + "/h.txt";
    static std::atomic<bool> writing{false};
    static std::atomic<int> mainLine{0};  // its thread id once it makes its report
    ChildResult result = runInChild([&] {
        startUp();
        openChannel(21, path.data(), path.size(), {.mode = OpenMode::openOrCreate});
        // The record stays in flight until the main line, making its own
        // report, has stopped to wait.
        platform::pauseWrite(1, 4, [] {
            writing = true;
            waitFor([] { return mainLine != 0 && threadAsleep(mainLine); });
        });
        std::thread([] { writeItems(21, {textItem("in flight")}); }).detach();
        if (!waitFor([] { return writing.load(); })) _exit(98);
        kill(getpid(), SIGTERM);
        // The handler has reported; it waits for the record.
        if (!waitFor(standardErrorWritten)) _exit(97);
        mainLine = threadId();
        squareRoot(-1.0);  // the main line's report
        _exit(99);
    });
    EXPECT_EQ(result.err, eventReport("unknown"));
    EXPECT_EQ(result.signal, SIGTERM) << "status " << result.status;
    EXPECT_EQ(readWholeFile(path), " in flight\r\n");
    std::filesystem::remove_all(directory);
}

}  // namespace
