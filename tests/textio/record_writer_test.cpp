// SPDX-License-Identifier: Apache-2.0
// The record writer: the layouts byte for byte, the console's connection on
// its first record, and the reports of a write that fails and of a read-only
// file. What a channel's write guarantees is tested beside it, in
// tests/channels/record_output_test.cpp.
#include "textio/record_writer.h"

#include "channels/channel_table.h"
#include "channels/channel_table_reset.h"
#include "channels/open_channel.h"
#include "platform/seams.h"
#include "tests/support/child_process.h"
#include "tests/support/read_only_file.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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
        {{textItem(a79), integerItem(7)}, " " + a79 + "\r\n           7\r\n"},
        {{textItem(a79), textItem("x")}, " " + a79 + "\r\n x\r\n"},
        {{textItem(a80)}, " " + a79 + "\r\n a\r\n"},
        {{textItem(a158), integerItem(1)}, " " + a79 + "\r\n " + a79 + "\r\n           1\r\n"},
        // Five positions free and a text of six: the text opens the next record.
        {{textItem(a74), textItem("bbbbbb")}, " " + a74 + "\r\n bbbbbb\r\n"},
        {{textItem(a74), textItem("bbbbb")}, " " + a74 + "bbbbb\r\n"},
        // A number that does not fit starts the next record with its own blanks.
        {{realItem(1.5), realItem(1.5), realItem(1.5), integerItem(5)},
         real15 + real15 + real15 + "\r\n           5\r\n"},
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

TEST_F(RecordWriter, ConsoleOutputConnectsOnFirstWrite) {
    ChildResult result = runInChild([] {
        writeItems(6, {textItem("ciao"), integerItem(1)});
        endChild(0);
    });
    EXPECT_EQ(result.out, " ciao           1\r\n");
    EXPECT_EQ(result.status, 0);
}

// A write the system refuses: its reason, then 38; the file keeps the
// records before it.
TEST_F(RecordWriter, RefusedWriteReportsTheSystemReasonAnd38) {
    ChildResult result = runInChild([&] {
        open();
        writeItems(21, {textItem("uno")});
        platform::injectFault(platform::FaultOperation::write, 1, ENOSPC);
        writeItems(21, {textItem("due")});
    });
    EXPECT_EQ(result.err, systemLine(ENOSPC) + reportLine(38, "error during write", 21, path));
    EXPECT_EQ(result.status, 38);
    EXPECT_EQ(readWholeFile(path), " uno\r\n");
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
