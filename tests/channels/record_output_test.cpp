// SPDX-License-Identifier: Apache-2.0
// A channel's write of one record: the cut that only the first record of a
// file makes, writes the system refuses or takes in part (the file keeping
// whole records only), and a record in flight when the run is ended.
#include "channels/record_output.h"

#include "channels/channel_table.h"
#include "channels/open_channel.h"
#include "platform/seams.h"
#include "runtime/start_up.h"
#include "tests/support/child_process.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "tests/support/system.h"
#include "tests/support/threads_test.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class RecordOutput : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        path = pathIn(directory, "out.txt");
    }
    void TearDown() override {
        platform::clearFaults();
        ScratchTest::TearDown();
    }
    void open() { ASSERT_EQ(openChannel(21, path.data(), path.size(), {.mode = OpenMode::openOrCreate}), 0); }
    // Writes text as one record of channel 21; the system's error stays in
    // lastError.
    DiagnosticCode write(const std::string& text) {
        Channel& channel = channelFor(21, {.writes = true});
        std::memcpy(channel.buffer.data(), text.data(), text.size());
        DiagnosticCode result = writeRecord(channel, text.size());
        lastError = channel.lastSystemError;
        channel.lastSystemError = 0;
        releaseChannel(21);
        return result;
    }

    std::string path;
    int lastError = 0;
};

const std::string a79(79, 'a');
const std::string record79 = a79 + "\r\n";

TEST_F(RecordOutput, OnlyTheFirstRecordCutsAnExistingFile) {
    std::string old(10000, 'o');
    writeWholeFile(path, old);
    open();
    closeAllChannels();
    EXPECT_EQ(readWholeFile(path), old) << "opening and closing leave a file as it was";

    resetChannelTable();
    open();
    EXPECT_EQ(write("uno"), 0);
    EXPECT_EQ(readWholeFile(path), "uno\r\n");
    // The file grows behind the channel's back (another program appends to
    // it; Windows lets no other writer in): the next record goes after the
    // one before and cuts nothing.
    if (!testsOnWindows) std::ofstream(path, std::ios::binary | std::ios::app) << "0123456789";
    EXPECT_EQ(write("due"), 0);
    EXPECT_EQ(readWholeFile(path), testsOnWindows ? "uno\r\ndue\r\n" : "uno\r\ndue\r\n56789");
}

// Three records, the fault on one of them: the write that fails hands back
// 38 with the system's error, and the file keeps the whole records before it.
TEST_F(RecordOutput, RefusedWritesLeaveWholeRecords) {
    struct Case {
        const char* what;
        platform::FaultOperation operation;
        int nth;
        int error;
        std::size_t transferred;  // bytes of the refused write that reached the file first
        int failing;              // the record whose write fails, from 0
        std::string kept;         // what the file holds afterwards: whole records only
    } cases[] = {
        {"first write refused", platform::FaultOperation::write, 1, ENOSPC, 0, 0, ""},
        {"cut refused", platform::FaultOperation::cut, 1, EIO, 0, 0, record79},
        {"second write refused", platform::FaultOperation::write, 2, ENOSPC, 0, 1, record79},
        {"first record taken in part", platform::FaultOperation::write, 1, ENOSPC, 30, 0, ""},
        {"second record taken but its line end", platform::FaultOperation::write, 2, ENOSPC, 80, 1, record79},
        {"file-size limit in a record", platform::FaultOperation::write, 2, EFBIG, 1, 1, record79},
    };
    for (const Case& c : cases) {
        resetChannelTable();
        std::filesystem::remove(path);
        open();
        platform::injectFault(c.operation, c.nth, c.error, c.transferred);
        int written = 0;
        DiagnosticCode failure = 0;
        while (written < 3 && (failure = write(a79)) == 0) ++written;
        platform::clearFaults();
        EXPECT_EQ(written, c.failing) << c.what;
        EXPECT_EQ(failure, diagnostic::writeError) << c.what;
        EXPECT_EQ(lastError, c.error) << c.what;
        EXPECT_EQ(readWholeFile(path), c.kept) << c.what;
    }
}

TEST_F(RecordOutput, FileSizeLimitIsAFailedWriteAndTheFileKeepsWholeRecords) {
    ONLY_ON_POSIX("Windows has no file-size limit");
    // 300 bytes take three 81-byte records and part of the next.
    ChildResult result = runInChild([&] {
        startUp();
        if (!limitFileSize(300)) endChild(200);
        open();
        while (write(a79) == 0) {}
        endChild(lastError == EFBIG ? 38 : 1);
    });
    ASSERT_NE(result.status, 200) << "could not set a file-size limit";
    EXPECT_EQ(result.signal, 0) << "the limit's signal ended the process";
    EXPECT_EQ(result.status, 38);
    EXPECT_EQ(readWholeFile(path), record79 + record79 + record79);
}

// The event thread ends the run while the main line's write is in flight:
// the record still reaches the file whole, and nothing after it is written.
void eventWhileWriting() {
    signalSelf(SIGTERM);
    // The handler has reported and waits: an ending that did not wait would
    // end the process here, with the record cut short.
    waitFor([] { return standardErrorWritten() && otherThreadsAsleep(); });
}

THREADS_TEST_F(RecordOutput, EventWaitsForTheRecordInFlight) {
    ONLY_ON_POSIX("the event is a signal");
    ChildResult result = runInChild([&] {
        startUp();
        open();
        write("uno");
        platform::pauseWrite(1, 40, eventWhileWriting);
        write(a79);
        write("tre");
        endChild(99);
    });
    EXPECT_EQ(result.err, eventReport("unknown"));
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_EQ(readWholeFile(path), "uno\r\n" + record79);
}

// The same when the event's closing of another channel fails: the run then
// ends with that report (28), whose ending waits for the record as well.
THREADS_TEST_F(RecordOutput, AReportThatEndsTheRunWaitsForTheRecordInFlight) {
    ONLY_ON_POSIX("the event is a signal");
    ChildResult result = runInChild([&] {
        startUp();
        open();
        std::string other = pathIn(directory, "other.txt");
        if (openChannel(16, other.data(), other.size(), {.mode = OpenMode::openOrCreate}) != 0) endChild(98);
        platform::injectFault(platform::FaultOperation::close, 1, EIO);
        write("uno");
        platform::pauseWrite(1, 40, eventWhileWriting);
        write(a79);
        write("tre");
        endChild(99);
    });
    EXPECT_EQ(result.err, eventReport("unknown") + reportLine(28, "CLOSE error", 16, "\"Unknown\""));
    EXPECT_EQ(result.status, 28);
    EXPECT_EQ(readWholeFile(path), "uno\r\n" + record79);
}

}  // namespace
