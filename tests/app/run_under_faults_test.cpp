// SPDX-License-Identifier: Apache-2.0
// The whole run under faults, counted down: a complete run is watched to
// learn every read, write, cut and close it makes; then, for each of them, a
// run in which that one call fails (and each write again, letting part of
// its bytes through first, as a disk that fills up does, and once more as a
// system write that takes no byte and reports no error). Every such run must
// end with the exact report and status for the failing channel, and leave
// each file a run of whole records that begins the complete run's file. The
// same for memory: memory runs out at each allocation of the run in turn.
#include "app/entry.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "runtime/start_up.h"
#include "tests/support/child_process.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>

namespace {

using platform::FaultOperation;

const std::vector<std::string> answers = {"d.txt\n", "h.txt\n", "2\n", "0\n", "1\n", "3\n", "99\n"};
const std::string data = "# x y\n1 0.5\n2 1.5\n3 2.5\n";

// The channel a handle belongs to, by what it is connected to: 0 for
// standard error, which only reports use.
int unitOf(platform::Handle handle) {
    using platform::StandardStream;
    if (handle == platform::standardHandle(StandardStream::input)) return 5;
    if (handle == platform::standardHandle(StandardStream::output)) return 6;
    if (handle == platform::standardHandle(StandardStream::error)) return 0;
    std::string file = std::filesystem::path(fileNameOf(handle)).filename().string();
    for (auto [name, unit] : {std::pair{"d.txt", 15}, {"talvo.log", 16}, {"h.txt", 21}})
        if (file == name) return unit;
    return -1;
}

// What the watched run saw: the channel of each call, by operation, each
// line flushed at once (a run ends without closing the log).
FILE* callLog = nullptr;

void noteCall(FaultOperation operation, platform::Handle handle) {
    if (operation <= FaultOperation::close) {
        std::fprintf(callLog, "%d %d\n", static_cast<int>(operation), unitOf(handle));
        std::fflush(callLog);
    }
}

struct Outcome {
    ChildResult result;
    std::string histogram, log;
};

class RunUnderFaults : public ScratchTest {
protected:
    // One whole run in a child, in the scratch directory, with fresh outputs.
    Outcome runOnce(const std::function<void()>& prepare) {
        std::filesystem::remove(pathIn(directory, "h.txt"));
        std::filesystem::remove(pathIn(directory, "talvo.log"));
        Outcome outcome;
        outcome.result = runWithTypedLines(
            [&] {
                std::filesystem::current_path(directory);
                // Started up first, so that what prepare plans counts
                // from the run itself; the entry's own start-up then does nothing.
                startUp();
                prepare();
                runProgram();
            },
            answers);
        outcome.histogram = readWholeFile(pathIn(directory, "h.txt"));
        outcome.log = readWholeFile(pathIn(directory, "talvo.log"));
        return outcome;
    }

    std::string nameOf(int unit) {
        switch (unit) {
        case 5: return "CONIN$";
        case 6: return "CONOUT$";
        case 15: return pathIn(directory, "d.txt");
        case 16: return pathIn(directory, "talvo.log");
        default: return pathIn(directory, "h.txt");
        }
    }
};

// A file after a failure: empty, or the complete file's first records.
void expectWholeRecordsOf(const std::string& actual, const std::string& complete, const std::string& what) {
    EXPECT_TRUE(complete.starts_with(actual)) << what << " is not the start of the complete run's file";
    EXPECT_TRUE(actual.empty() || actual.ends_with("\r\n")) << what << " ends inside a record";
}

TEST_F(RunUnderFaults, EveryCallOfACompleteRunFailingInTurn) {
    writeWholeFile(pathIn(directory, "d.txt"), data);
    std::string callsPath = pathIn(directory, "calls");
    callLog = std::fopen(callsPath.c_str(), "w");
    ASSERT_NE(callLog, nullptr);
    Outcome complete = runOnce([&] { platform::observeCalls(noteCall); });
    std::fclose(callLog);
    ASSERT_EQ(complete.result.status, 0) << complete.result.err;
    ASSERT_EQ(complete.result.err, "");
    ASSERT_EQ(std::count(complete.histogram.begin(), complete.histogram.end(), '\n'), 5);

    std::map<FaultOperation, std::vector<int>> unitsOfCalls;
    FILE* calls = std::fopen(callsPath.c_str(), "r");
    ASSERT_NE(calls, nullptr);
    for (int operation, unit; std::fscanf(calls, "%d %d", &operation, &unit) == 2;)
        unitsOfCalls[static_cast<FaultOperation>(operation)].push_back(unit);
    std::fclose(calls);
    for (FaultOperation operation :
         {FaultOperation::read, FaultOperation::write, FaultOperation::cut, FaultOperation::close})
        ASSERT_FALSE(unitsOfCalls[operation].empty()) << static_cast<int>(operation);

    // A system write that takes no byte and reports no error is a failed
    // write with the system's own reason for it.
    const int nothingTaken = testsOnWindows ? 29 /* ERROR_WRITE_FAULT */ : EIO;
    struct Kind {
        const char* what;
        FaultOperation operation;
        int error;                // the error planned, or the one reported for a write that takes nothing
        std::size_t transferred;  // bytes of a write that get through first
        int message;              // the report's message number
        bool takesNothing = false;
    } kinds[] = {
        {"read", FaultOperation::read, EIO, 0, 39},
        {"write", FaultOperation::write, EIO, 0, 38},
        {"write taken in part", FaultOperation::write, ENOSPC, 5, 38},
        {"write that takes nothing", FaultOperation::write, nothingTaken, 0, 38, true},
        {"cut", FaultOperation::cut, EIO, 0, 38},
        {"close", FaultOperation::close, EIO, 0, 28},
    };
    for (const Kind& kind : kinds) {
        const std::vector<int>& units = unitsOfCalls[kind.operation];
        for (std::size_t k = 1; k <= units.size(); ++k) {
            std::string what = std::string(kind.what) + " " + std::to_string(k) + " (unit " +
                               std::to_string(units[k - 1]) + ")";
            Outcome faulty = runOnce([&] {
                if (kind.takesNothing)
                    platform::injectWriteTakingNothing(static_cast<int>(k));
                else
                    platform::injectFault(kind.operation, static_cast<int>(k), kind.error, kind.transferred);
            });
            int unit = units[k - 1];
            std::string report;
            if (kind.message == 28) {
                // Closing has released the name already.
                report = reportLine(28, "CLOSE error", unit, "\"Unknown\"");
            } else {
                report = systemLine(kind.error) + reportLine(kind.message,
                                                             kind.message == 39 ? "error during read" : "error during write",
                                                             unit, nameOf(unit));
            }
            EXPECT_EQ(faulty.result.err, report) << what;
            EXPECT_EQ(faulty.result.status, kind.message) << what;
            expectWholeRecordsOf(faulty.result.out, complete.result.out, what + ": standard output");
            expectWholeRecordsOf(faulty.histogram, complete.histogram, what + ": histogram");
            expectWholeRecordsOf(faulty.log, complete.log, what + ": log");
        }
    }
}

TEST_F(RunUnderFaults, MemoryRunningOutAtEachAllocationIs41) {
    ONLY_ON_POSIX("the run's allocations are counted in a process of its own; a child run on Windows "
                  "shares the test's process, where the thread that types the answers allocates too");
    writeWholeFile(directory + "/d.txt", data);
    std::string countPath = directory + "/allocations";
    static FILE* countFile;
    static long allocationsBefore;
    static platform::ExitHook childEnd;  // the child run's own hook, if it has one
    countFile = std::fopen(countPath.c_str(), "w");
    ASSERT_NE(countFile, nullptr);
    Outcome complete = runOnce([] {
        allocationsBefore = allocationsMade();
        childEnd = platform::setExitHook([](std::uint32_t status) {
            std::fprintf(countFile, "%ld\n", allocationsMade() - allocationsBefore);
            std::fflush(countFile);
            if (childEnd != nullptr) childEnd(status);
        });
    });
    std::fclose(countFile);
    ASSERT_EQ(complete.result.status, 0) << complete.result.err;
    long allocations = std::stol(readWholeFile(countPath));
    ASSERT_GT(allocations, 0);

    // The data file's open takes its failure into its branch: the run shows
    // its own message for the file and ends with 41, reporting nothing. The
    // name's 80-character field fills one record; its last blank opens the next.
    std::size_t dialogueEnd = 0;
    for (int record = 0; record < 4; ++record) dialogueEnd = complete.result.out.find('\n', dialogueEnd) + 1;
    const std::string missingFile = complete.result.out.substr(0, dialogueEnd) + " il file\r\n d.txt" +
                                    std::string(74, ' ') + "\r\n   Non esiste, 99 per uscire\r\n";
    for (long k = 0; k < allocations; ++k) {
        std::string what = "allocation " + std::to_string(k + 1) + " of " + std::to_string(allocations);
        Outcome faulty = runOnce([k] { failAllocationsAfter(k); });
        EXPECT_EQ(faulty.result.status, 41) << what;
        if (faulty.result.err.empty()) {
            EXPECT_EQ(faulty.result.out, missingFile) << what;
        } else {
            EXPECT_EQ(faulty.result.err, outOfMemoryReport()) << what;
            expectWholeRecordsOf(faulty.result.out, complete.result.out, what + ": standard output");
        }
        expectWholeRecordsOf(faulty.histogram, complete.histogram, what + ": histogram");
        expectWholeRecordsOf(faulty.log, complete.log, what + ": log");
    }
}

}  // namespace
