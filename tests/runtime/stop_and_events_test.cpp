// The square root's table of cases, the console events turned into reports
// (early ones, ignored ones, a terminal that hangs up, no event thread), and
// the normal stop.
#include "runtime/square_root.h"
#include "runtime/start_up.h"
#include "runtime/stop.h"

#include "channels/open_channel.h"
#include "platform/platform.h"
#include "tests/support/child_process.h"
#include "textio/number_conversion.h"
#include "textio/record_writer.h"
#include "textio/value_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <thread>
#include <unistd.h>

namespace {

TEST(SquareRoot, ExactForNonNegativeArguments) {
    const double denormMin = std::numeric_limits<double>::denorm_min();
    struct Case {
        double x, root;
    } cases[] = {
        {4.0, 2.0},
        {2.5, 1.5811388300841898},
        {0.0, 0.0},
        {denormMin, 2.2227587494850775e-162},
        {INFINITY, INFINITY},
    };
    for (const Case& c : cases) EXPECT_EQ(squareRoot(c.x), c.root) << c.x;
    double negativeZero = squareRoot(-0.0);
    EXPECT_EQ(negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(negativeZero)) << "-0.0 comes back unchanged";
}

TEST(SquareRoot, DomainErrorForNegativesAndNaN) {
    const std::string report = "\r\r\nrun-time error M6201: MATH\r\r\n- sqrt: DOMAIN error\r\r\n";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double x : {-1.0, -std::numeric_limits<double>::denorm_min(), -HUGE_VAL, nan, -nan,
                     std::numeric_limits<double>::signaling_NaN()}) {
        ChildResult result = runInChild([x] { squareRoot(x); });
        EXPECT_EQ(result.err, report) << x;
        EXPECT_EQ(result.status, 3) << x;
    }
}

TEST(ConsoleEvents, ReportAndEndByTheSignal) {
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
        EXPECT_EQ(result.err, std::string("ffio: error (200): program aborting due to ") + c.name + " event\r\r\n");
        // Ended by the signal itself, as a shell expects; no core file.
        EXPECT_EQ(result.signal, c.signal) << c.name;
        EXPECT_FALSE(result.coreDumped) << c.name;
    }
}

std::string eventReport(const char* name) {
    return std::string("ffio: error (200): program aborting due to ") + name + " event\r\r\n";
}

TEST(ConsoleEvents, AnEarlySignalWaitsForItsHandler) {
    ChildResult result = runInChild([] {
        platform::holdConsoleEvents();  // what the program does first of all
        kill(getpid(), SIGINT);         // before the handler exists
        usleep(50000);
        startUp();
        pause();
        _exit(99);
    });
    EXPECT_EQ(result.err, eventReport("control-C"));
    EXPECT_EQ(result.signal, SIGINT);
}

TEST(ConsoleEvents, SignalsStartedIgnoredStayIgnored) {
    // As under nohup, or after trap '' INT HUP in a shell.
    ChildResult result = runInChild([] {
        signal(SIGHUP, SIG_IGN);
        signal(SIGINT, SIG_IGN);
        startUp();
        kill(getpid(), SIGHUP);
        kill(getpid(), SIGINT);
        usleep(200000);  // time enough for a signal that were taken
        kill(getpid(), SIGTERM);
        pause();
        _exit(99);
    });
    EXPECT_EQ(result.err, eventReport("unknown"));
    EXPECT_EQ(result.signal, SIGTERM);
}

TEST(ConsoleEvents, WithoutAnEventThreadSignalsKeepTheirDefaultActions) {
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
TEST(ConsoleEvents, ATerminalThatHangsUpIsMenuClose) {
    struct Case {
        const char* what;
        bool whileReading;  // else: closed before a write to it
        bool hangUpIgnored;
    } cases[] = {
        {"closed under a read", true, false},
        {"closed before a write", false, false},
        {"closed under a read, SIGHUP ignored", true, true},
    };
    // Under the 32-bit build's user-mode emulator the main line's own end by
    // SIGHUP never comes: the emulator ends a program that a signal stops by
    // sending that signal to its whole process, and the event thread, waiting
    // in sigwait for it, takes it there; the process waits for ever. Only
    // the case with SIGHUP ignored runs there.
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
                std::thread([master] {
                    usleep(100000);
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
TEST(ConsoleEvents, TheEventThatComesFirstEndsTheRun) {
    std::string directory = makeScratchDirectory();
    std::string path = directory + "/h.txt";
    static std::atomic<bool> writing{false};
    ChildResult result = runInChild([&] {
        startUp();
        openChannel(21, path.data(), path.size(), OpenMode::OpenOrCreate, false);
        platform::pauseWrite(1, 4, [] {
            writing = true;
            usleep(300000);
        });
        std::thread([] { writeItems(21, {textItem("in flight")}); }).detach();
        while (!writing) usleep(1000);
        kill(getpid(), SIGTERM);
        usleep(100000);    // the handler has reported and waits for the record
        squareRoot(-1.0);  // the main line's report
        _exit(99);
    });
    EXPECT_EQ(result.err, eventReport("unknown"));
    EXPECT_EQ(result.signal, SIGTERM) << "status " << result.status;
    EXPECT_EQ(readWholeFile(path), " in flight\r\n");
    std::filesystem::remove_all(directory);
}

TEST(NormalStop, SilentWithStatus0) {
    ChildResult result = runInChild([] {
        startUp();
        writeItems(6, {textItem("bye")});
        normalStop();
    });
    EXPECT_EQ(result.out, " bye\r\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

// Whatever environment the process was started with, the run's own: flags
// clear, rounding to nearest.
TEST(FloatingPoint, StartUpClearsFlagsAndRoundsToNearest) {
    for (int rounding : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
        std::fesetround(rounding);
        std::feraiseexcept(FE_INEXACT | FE_DIVBYZERO | FE_OVERFLOW);
        setUpFloatingPoint();
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << rounding;
        EXPECT_EQ(std::fegetround(), FE_TONEAREST) << rounding;
        volatile double one = 1.0, three = 3.0;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(one / three), 0x3FD5555555555555u) << rounding;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(-one / three), 0xBFD5555555555555u) << rounding;
    }
}

// The number conversion hands some texts to the standard library, whose own
// code for a 32-bit x86 target computes on the x87 unit: in the run's
// environment that rounds once, to double, as the program's SSE2 code does.
// (With the x87 unit's extended precision, one product of the conversion
// is rounded twice and these texts came out one unit too high.) The leading
// zeros take each text past the conversion's own exact cases.
TEST(FloatingPoint, LibraryArithmeticRoundsOnceToDouble) {
    setUpFloatingPoint();
    struct Case {
        const char* text;
        std::uint64_t bits;
    } cases[] = {
        {"0.000000000000000000001080941314383e45", 0x44EC9CBE4632D9B7},
        {"0.000000000000000000001441611516e46", 0x4527D976566830C7},
        {"0.000000000000000000002130748316453547e55", 0x47106A28FD4003DD},
        {"0.00000000000000000000794585452862807e57", 0x4797E9437FC1DF43},
        {"0.0000000000000000000010243744e49", 0x45C08CB6957AC947},
    };
    for (const Case& c : cases) {
        DoubleConversion converted = parseDoubleText(c.text, std::strlen(c.text));
        EXPECT_EQ(converted.status, ConversionStatus::success) << c.text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(converted.value), c.bits) << c.text;
    }
}

TEST(FloatingPoint, MaskedExceptionsGiveIeeeValues) {
    setUpFloatingPoint();
    volatile double zero = 0.0, one = 1.0;
    EXPECT_TRUE(std::isnan(zero / zero));
    EXPECT_EQ(one / zero, INFINITY);
    EXPECT_EQ(-one / zero, -INFINITY);
    EXPECT_EQ(0.0 / -1.0, 0.0);
    EXPECT_TRUE(std::signbit(zero / -one));
}

}  // namespace
