// SPDX-License-Identifier: Apache-2.0
// The whole run under faults, counted down: a complete run is watched to
// learn every read, write, cut, close and file query it makes; then, for each
// of them, a run in which that one call fails (and each write again, letting
// part of its bytes through first, as a disk that fills up does, and once
// more as a system write that takes no byte and reports no error). Every such
// run must end with the exact report and status for the failing channel, and
// leave each file a run of whole records that begins the complete run's file.
// The same for memory: memory runs out at each allocation of the run in turn.
// Each for three dialogues: data and histogram in files, the data file named
// after standard input, the histogram named after standard output. And a log
// that another writer adds to during the run.
#include "app/entry.h"
#include "channels/channel_slots.h"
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

const std::string data = "# x y\n1 0.5\n2 1.5\n3 2.5\n";

// One dialogue of the run: its answers, and the names the reports give the
// channels that are connected to a standard stream by the name typed.
struct Dialogue {
    const char* what;
    std::vector<std::string> answers;
    std::map<int, std::string> streamNames;
};

const Dialogue filesDialogue = {"files", {"d.txt\n", "h.txt\n", "2\n", "0\n", "1\n", "3\n", "99\n"}, {}};
const Dialogue dialogues[] = {
    filesDialogue,
    // The data typed after the column's answer, up to a lone Ctrl-Z line.
    {"data file named after standard input",
     {"CONIN$\n", "h.txt\n", "2\n", "# x y\n", "1 0.5\n", "2 1.5\n", "3 2.5\n", "\x1a\n", "0\n", "1\n", "3\n", "99\n"},
     {{15, "CONIN$"}}},
    {"histogram named after standard output", {"d.txt\n", "CON\n", "2\n", "0\n", "1\n", "3\n", "99\n"}, {{21, "CON"}}},
};

// The channel a handle belongs to, by what it is connected to. A standard
// stream may be a console channel's and a named channel's at once: the call
// is then the one of the channel that holds the stream and is busy. -1 for
// a call on a standard stream that no channel holds: a query whether a file
// opened is what the stream is connected to (a complete run reports nothing).
int unitOf(platform::Handle handle) {
    if (platform::isStandardHandle(handle)) {
        for (int unit : {5, 6, 15, 16, 21}) {
            const ChannelSlot& slot = channel_slots::table[unit];
            if (slot.busy && slot.created && slot.channel.handle == handle) return unit;
        }
        return -1;
    }
    std::string file = std::filesystem::path(fileNameOf(handle)).filename().string();
    for (auto [name, unit] : {std::pair{"d.txt", 15}, {"talvo.log", 16}, {"h.txt", 21}})
        if (file == name) return unit;
    return -1;
}

// What the watched run saw: the channel of each call, by operation, each
// line flushed at once (a run ends without closing the log).
FILE* callLog = nullptr;

void noteCall(FaultOperation operation, platform::Handle handle) {
    if (operation <= FaultOperation::describe) {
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
    Outcome runOnce(const Dialogue& dialogue, const std::function<void()>& prepare) {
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
            dialogue.answers);
        outcome.histogram = readWholeFile(pathIn(directory, "h.txt"));
        outcome.log = readWholeFile(pathIn(directory, "talvo.log"));
        return outcome;
    }

    std::string nameOf(const Dialogue& dialogue, int unit) {
        if (auto stream = dialogue.streamNames.find(unit); stream != dialogue.streamNames.end()) return stream->second;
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

// What a run shows when its data file does not open: the dialogue's first
// four records, then the message with the name's 80-character field, which
// fills one record; its last blank opens the next.
std::string missingDataFile(const std::string& completeOut, const Dialogue& dialogue) {
    std::size_t dialogueEnd = 0;
    for (int record = 0; record < 4; ++record) dialogueEnd = completeOut.find('\n', dialogueEnd) + 1;
    std::string name = dialogue.answers[0].substr(0, dialogue.answers[0].size() - 1);
    return completeOut.substr(0, dialogueEnd) + " il file\r\n " + name + std::string(79 - name.size(), ' ') +
           "\r\n   Non esiste, 99 per uscire\r\n";
}

TEST_F(RunUnderFaults, EveryCallOfACompleteRunFailingInTurn) {
    writeWholeFile(pathIn(directory, "d.txt"), data);
    std::string histogramOfFiles;  // the first dialogue's, which the others show too
    for (const Dialogue& dialogue : dialogues) {
        SCOPED_TRACE(dialogue.what);
        std::string callsPath = pathIn(directory, "calls");
        callLog = std::fopen(callsPath.c_str(), "w");
        ASSERT_NE(callLog, nullptr);
        Outcome complete = runOnce(dialogue, [&] { platform::observeCalls(noteCall); });
        std::fclose(callLog);
        ASSERT_EQ(complete.result.status, 0) << complete.result.err;
        ASSERT_EQ(complete.result.err, "");
        if (histogramOfFiles.empty()) histogramOfFiles = complete.histogram;
        ASSERT_EQ(std::count(histogramOfFiles.begin(), histogramOfFiles.end(), '\n'), 5);
        if (dialogue.streamNames.contains(21))
            ASSERT_NE(complete.result.out.find(histogramOfFiles), std::string::npos) << complete.result.out;
        else
            ASSERT_EQ(complete.histogram, histogramOfFiles);

        std::map<FaultOperation, std::vector<int>> unitsOfCalls;
        FILE* calls = std::fopen(callsPath.c_str(), "r");
        ASSERT_NE(calls, nullptr);
        for (int operation, unit; std::fscanf(calls, "%d %d", &operation, &unit) == 2;)
            unitsOfCalls[static_cast<FaultOperation>(operation)].push_back(unit);
        std::fclose(calls);
        for (FaultOperation operation : {FaultOperation::read, FaultOperation::write, FaultOperation::cut,
                                         FaultOperation::close, FaultOperation::describe})
            ASSERT_FALSE(unitsOfCalls[operation].empty()) << static_cast<int>(operation);

        // Only a file's first record cuts it: each channel that writes a disk
        // file (standard output is one here) cuts it once.
        std::vector<int> writers = unitsOfCalls[FaultOperation::write];
        std::sort(writers.begin(), writers.end());
        writers.erase(std::unique(writers.begin(), writers.end()), writers.end());
        std::erase(writers, 0);
        std::vector<int> cuts = unitsOfCalls[FaultOperation::cut];
        std::sort(cuts.begin(), cuts.end());
        EXPECT_EQ(cuts, writers);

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
            {"file query", FaultOperation::describe, EIO, 0, 30},
        };
        for (const Kind& kind : kinds) {
            const std::vector<int>& units = unitsOfCalls[kind.operation];
            for (std::size_t k = 1; k <= units.size(); ++k) {
                std::string what =
                    std::string(kind.what) + " " + std::to_string(k) + " (unit " + std::to_string(units[k - 1]) + ")";
                Outcome faulty = runOnce(dialogue, [&] {
                    if (kind.takesNothing)
                        platform::injectWriteTakingNothing(static_cast<int>(k));
                    else
                        platform::injectFault(kind.operation, static_cast<int>(k), kind.error, kind.transferred);
                });
                int unit = units[k - 1];
                std::string report;
                int status = kind.message;
                std::string out = faulty.result.out;
                if (kind.message == 28) {
                    // Closing has released the name already.
                    report = reportLine(28, "CLOSE error", unit, "\"Unknown\"");
                } else if (kind.message == 30 && unit == -1) {
                    // Whether a file opened is what a standard stream is
                    // connected to: a stream the system cannot describe is
                    // not that file, and the run goes on.
                    status = 0;
                    EXPECT_EQ(faulty.result.out, complete.result.out) << what;
                } else if (kind.message == 30 && unit == 15 && !dialogue.streamNames.contains(15)) {
                    // The data file's open takes its failure into its branch.
                    EXPECT_EQ(faulty.result.out, missingDataFile(complete.result.out, dialogue)) << what;
                    out = "";
                } else {
                    // A standard stream, by the console or by the name typed,
                    // always reports a connection that fails.
                    const char* text = kind.message == 39   ? "error during read"
                                       : kind.message == 38 ? "error during write"
                                                            : "open failure";
                    report = systemLine(kind.error) + reportLine(kind.message, text, unit, nameOf(dialogue, unit));
                }
                EXPECT_EQ(faulty.result.err, report) << what;
                EXPECT_EQ(faulty.result.status, status) << what;
                expectWholeRecordsOf(out, complete.result.out, what + ": standard output");
                expectWholeRecordsOf(faulty.histogram, complete.histogram, what + ": histogram");
                expectWholeRecordsOf(faulty.log, complete.log, what + ": log");
            }
        }
    }
}

TEST_F(RunUnderFaults, MemoryRunningOutAtEachAllocationIs41) {
    ONLY_ON_POSIX(
        "the run's allocations are counted in a process of its own; a child run on Windows "
        "shares the test's process, where the thread that types the answers allocates too");
    writeWholeFile(directory + "/d.txt", data);
    std::string countPath = directory + "/allocations";
    static FILE* countFile;
    static long allocationsBefore;
    static platform::ExitHook childEnd;  // the child run's own hook, if it has one
    for (const Dialogue& dialogue : dialogues) {
        SCOPED_TRACE(dialogue.what);
        countFile = std::fopen(countPath.c_str(), "w");
        ASSERT_NE(countFile, nullptr);
        Outcome complete = runOnce(dialogue, [] {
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

        // The data file's open takes its failure into its branch: the run
        // shows its own message for the file and ends with 41, reporting
        // nothing. A data file named after a standard stream takes there only
        // a failure before the connection (its name); the connection's own
        // failure is reported.
        const std::string missingFile = missingDataFile(complete.result.out, dialogue);
        for (long k = 0; k < allocations; ++k) {
            std::string what = "allocation " + std::to_string(k + 1) + " of " + std::to_string(allocations);
            Outcome faulty = runOnce(dialogue, [k] { failAllocationsAfter(k); });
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
}

TEST_F(RunUnderFaults, ALaterRecordCutsNothingThatAnotherWriterAdded) {
    ONLY_ON_POSIX("on Windows no other writer may open a file the run holds");
    // While the run waits for its lower bound, the log holding its first
    // records, another writer (a second run in the same folder) adds to the
    // log. The run's later records go on from its own position; what the
    // other writer wrote past them stays.
    writeWholeFile(pathIn(directory, "d.txt"), data);
    Outcome complete = runOnce(filesDialogue, [] {});
    ASSERT_EQ(complete.result.status, 0) << complete.result.err;
    std::size_t waitingAt = complete.log.find(" primo punto");
    ASSERT_NE(waitingAt, std::string::npos);

    static std::string added, logPath;
    added.clear();
    for (int record = 0; record < 20; ++record) added += " altra esecuzione " + std::to_string(record) + "\r\n";
    logPath = pathIn(directory, "talvo.log");
    Outcome shared = runOnce(filesDialogue, [] {
        platform::observeCalls([](FaultOperation operation, platform::Handle handle) {
            static bool done = false;
            if (done || operation != FaultOperation::read ||
                handle != platform::standardHandle(platform::StandardStream::input) || readWholeFile(logPath).empty())
                return;
            done = true;
            appendToFile(logPath, added);
        });
    });
    EXPECT_EQ(shared.result.status, 0) << shared.result.err;
    EXPECT_EQ(shared.log, complete.log + added.substr(complete.log.size() - waitingAt));
}

}  // namespace
