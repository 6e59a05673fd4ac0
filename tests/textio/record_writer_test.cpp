// SPDX-License-Identifier: Apache-2.0
// The record writer: the layouts byte for byte, the cut of an existing file,
// writes the system refuses (the file keeping whole records only), and a
// record in flight when the run is ended.
#include "textio/record_writer.h"

#include "channels/channel_table.h"
#include "channels/channel_table_reset.h"
#include "channels/open_channel.h"
#include "platform/seams.h"
#include "runtime/start_up.h"
#include "tests/support/child_process.h"
#include "tests/support/read_only_file.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

class RecordWriter : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        path = pathIn(directory, "out.txt");
    }
    void open() { ASSERT_EQ(openChannel(21, path.data(), path.size(), {.mode = OpenMode::openOrCreate}), 0); }

    std::string path;
};

const std::string nameField = "dati.txt" + std::string(72, ' ');
const std::string field80 = " dati.txt" + std::string(71, ' ');
const std::string real15 = "   1.50000000000000     ";
const std::string a74(74, 'a'), a79(79, 'a'), a80(80, 'a'), a158(158, 'a');

TEST_F(RecordWriter, WorkedLayouts) {
    struct Case {
        std::initializer_list<OutputItem> items;
        std::string records;
    } cases[] = {
        {{textItem("letti "), integerItem(1234), textItem(" dati")}, " letti         1234 dati\r\n"},
        {{realItem(1.5), integerItem(3)}, real15 + "           3\r\n"},
        {{textItem("file dati: "), textItem(nameField)}, " file dati: \r\n" + field80 + "\r\n  \r\n"},
        {{textItem("il file"), textItem(nameField), textItem(" Non esiste, 99 per uscire")},
         " il file\r\n" + field80 + "\r\n   Non esiste, 99 per uscire\r\n"},
        {{textItem(" range: "), realItem(1.5), realItem(1.5)}, "  range: " + real15 + real15 + "\r\n"},
        {{textItem("N. dati: "), integerItem(5), textItem(" Range: "), realItem(1.5), realItem(1.5)},
         " N. dati:            5 Range: " + real15 + real15 + "\r\n"},
        {{integerItem(7), textItem("x")}, "           7x\r\n"},
        {{}, "\r\n"},
        // A 79-character text fills its record; what follows starts a new one.
        {{textItem(a79), integerItem(7)}, " " + std::string(79, 'a') + "\r\n           7\r\n"},
        {{textItem(a79), textItem("x")}, " " + std::string(79, 'a') + "\r\n x\r\n"},
        {{textItem(a80)}, " " + std::string(79, 'a') + "\r\n a\r\n"},
        {{textItem(a158), integerItem(1)},
         " " + std::string(79, 'a') + "\r\n " + std::string(79, 'a') + "\r\n           1\r\n"},
        // Five positions free and a text of six: the text opens the next record.
        {{textItem(a74), textItem("bbbbbb")}, " " + std::string(74, 'a') + "\r\n bbbbbb\r\n"},
        {{textItem(a74), textItem("bbbbb")}, " " + std::string(74, 'a') + "bbbbb\r\n"},
        // A number that does not fit starts the next record with its own blanks.
        {{realItem(1.5), realItem(1.5), realItem(1.5), integerItem(5)}, real15 + real15 + real15 + "\r\n           5\r\n"},
    };
    for (const Case& c : cases) {
        resetChannelTable();
        std::filesystem::remove(path);
        open();
        writeItems(21, c.items);
        EXPECT_EQ(readWholeFile(path), c.records);
    }
}

TEST_F(RecordWriter, ItemsOneAtATime) {
    open();
    RecordWrite write = beginWrite(21);
    placeItem(write, textItem("std dev.: "));
    placeItem(write, realItem(1.5));
    endWrite(write);
    EXPECT_EQ(readWholeFile(path), " std dev.: " + real15 + "\r\n");
}

TEST_F(RecordWriter, FirstRecordCutsAnExistingFileOnlyWhenWritten) {
    std::string old(10000, 'o');
    writeWholeFile(path, old);
    open();
    closeAllChannels();
    EXPECT_EQ(readWholeFile(path), old) << "opening and closing leave a file as it was";

    resetChannelTable();
    open();
    writeItems(21, {textItem("uno")});
    writeItems(21, {textItem("due")});
    EXPECT_EQ(readWholeFile(path), " uno\r\n due\r\n");
}

TEST_F(RecordWriter, ConsoleOutputConnectsOnFirstWrite) {
    ChildResult result = runInChild([] {
        writeItems(6, {textItem("ciao"), integerItem(1)});
        endChild(0);
    });
    EXPECT_EQ(result.out, " ciao           1\r\n");
    EXPECT_EQ(result.status, 0);
}

TEST_F(RecordWriter, RefusedWritesReportTheSystemReasonAnd38) {
    const std::string first = " " + std::string(79, 'a') + "\r\n";
    struct Case {
        const char* what;
        platform::FaultOperation operation;
        int nth;
        int error;
        std::size_t transferred;  // bytes of the refused write that reached the file first
        std::string kept;         // what the file holds afterwards: whole records only
    } cases[] = {
        {"first write refused", platform::FaultOperation::write, 1, ENOSPC, 0, ""},
        {"cut refused", platform::FaultOperation::cut, 1, EIO, 0, first},
        {"text piece refused", platform::FaultOperation::write, 2, ENOSPC, 0, first},
        {"first record taken in part", platform::FaultOperation::write, 1, ENOSPC, 30, ""},
        {"second record taken in part", platform::FaultOperation::write, 2, ENOSPC, 81, first},
        {"file-size limit in a record", platform::FaultOperation::write, 2, EFBIG, 1, first},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        ChildResult result = runInChild([&] {
            open();
            platform::injectFault(c.operation, c.nth, c.error, c.transferred);
            writeItems(21, {textItem(a158), integerItem(1)});
        });
        EXPECT_EQ(result.err, systemLine(c.error) + reportLine(38, "error during write", 21, path))
            << c.what;
        EXPECT_EQ(result.status, 38) << c.what;
        EXPECT_EQ(readWholeFile(path), c.kept) << c.what;
    }
}

TEST_F(RecordWriter, FileSizeLimitIsAFailedWriteAndTheFileKeepsWholeRecords) {
    ONLY_ON_POSIX("Windows has no file-size limit");
    // 300 bytes take three 82-byte records and part of the next (and the
    // report on standard error, a file too).
    ChildResult result = runInChild([&] {
        startUp();
        if (!limitFileSize(300)) endChild(200);
        open();
        for (;;) writeItems(21, {textItem(a79)});
    });
    ASSERT_NE(result.status, 200) << "could not set a file-size limit";
    EXPECT_EQ(result.signal, 0) << "the limit's signal ended the process";
    EXPECT_EQ(result.err, systemLine(EFBIG) + reportLine(38, "error during write", 21, path));
    EXPECT_EQ(result.status, 38);
    const std::string record = " " + a79 + "\r\n";
    EXPECT_EQ(readWholeFile(path), record + record + record);
}

// The event thread ends the run while the main line's write is in flight:
// the record still reaches the file whole, and nothing after it is written.
void eventWhileWriting() {
    signalSelf(SIGTERM);
    // The handler has reported and waits: an ending that did not wait would
    // end the process here, with the record cut short.
    waitFor([] { return standardErrorWritten() && otherThreadsAsleep(); });
}

// A suite whose name ends in Threads is labelled threads: CI runs it under
// ThreadSanitizer.
using RecordWriterThreads = RecordWriter;

TEST_F(RecordWriterThreads, EventWaitsForTheRecordInFlight) {
    ONLY_ON_POSIX("the event is a signal");
    ChildResult result = runInChild([&] {
        startUp();
        open();
        writeItems(21, {textItem("uno")});
        platform::pauseWrite(1, 40, eventWhileWriting);
        writeItems(21, {textItem(a79)});
        writeItems(21, {textItem("tre")});
        endChild(99);
    });
    EXPECT_EQ(result.err, eventReport("unknown"));
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_EQ(readWholeFile(path), " uno\r\n " + a79 + "\r\n");
}

TEST_F(RecordWriter, FullDeviceGives38) {
    ONLY_ON_POSIX("Windows has no device that is always full");
    ChildResult result = runInChild([] {
        openChannel(21, "/dev/full", 9, {.mode = OpenMode::openOrCreate});
        writeItems(21, {textItem("x")});
    });
    EXPECT_EQ(result.err, systemLine(ENOSPC) + reportLine(38, "error during write", 21, "/dev/full"));
    EXPECT_EQ(result.status, 38);
}

TEST_F(RecordWriter, ReadOnlyFileGives47BeforeWriting) {
    writeWholeFile(path, "old\n");
    ChildResult result = runWithFileReadOnly(path, [&] {
        open();
        writeItems(21, {textItem("x")});
    });
    REQUIRE_READ_ONLY_BOUND(result);
    EXPECT_EQ(result.err, reportLine(47, "write to READONLY file", 21, path));
    EXPECT_EQ(result.status, 47);
    EXPECT_EQ(readWholeFile(path), "old\n");
}

}  // namespace
