// SPDX-License-Identifier: Apache-2.0
// Record input: records from files and pipes, the unterminated last line, the
// Ctrl-Z end mark, long lines, and the failures 22 and 39.
#include "channels/record_input.h"

#include "channels/channel_table.h"
#include "channels/channel_table_reset.h"
#include "channels/open_channel.h"
#include "platform/seams.h"
#include "tests/support/child_process.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

namespace {

class RecordInput : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        path = pathIn(directory, "data.txt");
    }
    // Every line readLine delivers, as many characters as it placed, then "EOF".
    std::vector<std::string> readAll(const std::string& content) {
        resetChannelTable();
        writeWholeFile(path, content);
        EXPECT_EQ(openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true}), 0);
        std::vector<std::string> lines;
        char field[1024];
        std::int32_t placed;
        while ((placed = readLine(15, field, sizeof field, true)) >= 0) lines.emplace_back(field, placed);
        lines.push_back("EOF");
        return lines;
    }
    std::string path;
};

using Lines = std::vector<std::string>;

TEST_F(RecordInput, RecordsAndTheirEnds) {
    std::string longLine(5000, 'x'), veryLong(20000, 'y');
    struct Case {
        std::string content;
        Lines lines;
    } cases[] = {
        {"a\r\nb\n", {"a", "b", "EOF"}},
        {"a\nb\r\n", {"a", "b", "EOF"}},
        {"a\nlast", {"a", "last", "EOF"}},
        {"a\nlast\r", {"a", "last", "EOF"}},
        {"a\nlast\r\r", {"a", "last\r", "EOF"}},
        {"a\n\x1a", {"a", "EOF"}},
        {"a\n\x1a\r", {"a", "EOF"}},
        {"a\n\032b", {"a", "\032b", "EOF"}},
        {"x\r\r\n", {"x\r", "EOF"}},
        {"\x1a\nmore\n", {"EOF"}},
        {"1\n\x1a\r\nmore\n", {"1", "EOF"}},
        {"ab\x1a\n\032b\n", {"ab\x1a", "\032b", "EOF"}},
        {"\n\n", {"", "", "EOF"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3), "EOF"}},
        {"a\rb\rc\r", {"a\rb\rc", "EOF"}},
        {std::string(10000, '\r'), {std::string(1024, '\r'), "EOF"}},
        {std::string(8192, 'w'), {std::string(1024, 'w'), "EOF"}},
        {"ok\n" + std::string(12000, 'z'), {"ok", std::string(1024, 'z'), "EOF"}},
        {longLine + "\nnext\n", {std::string(1024, 'x'), "next", "EOF"}},
        {veryLong + "\r\nnext\n", {std::string(1024, 'y'), "next", "EOF"}},
        {"", {"EOF"}},
    };
    for (const Case& c : cases) EXPECT_EQ(readAll(c.content), c.lines) << c.content.substr(0, 40);
}

TEST_F(RecordInput, TheFieldPastTheRecordIsLeftAsItWas) {
    // The reader of the field takes the rest as blanks; nothing fills it.
    writeWholeFile(path, "\nab\n");
    openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true});
    char field[1024];
    std::memset(field, 'Z', sizeof field);
    ASSERT_EQ(readLine(15, field, sizeof field, true), 0);
    EXPECT_EQ(std::string(field, sizeof field), std::string(1024, 'Z'));
    ASSERT_EQ(readLine(15, field, sizeof field, true), 2);
    EXPECT_EQ(std::string(field, sizeof field), "ab" + std::string(1022, 'Z'));
}

// What a line holds past its field is told as it was read: the channel's
// table reset right after the read, as the end of a run may reset it, takes
// the buffer away but leaves the telling whole.
TEST_F(RecordInput, WhatThePastFieldHoldsOutlivesTheChannel) {
    struct Case {
        std::string line;
        bool onlyBlanks;
        char first;
    } cases[] = {
        {"1234", true, ' '},        {"12345678", false, '5'}, {"1234  \t ", true, ' '},
        {"1234\t  x", false, '\t'}, {"12345) 6", false, '5'}, {"1234)", false, ')'},
    };
    for (const Case& c : cases) {
        resetChannelTable();
        writeWholeFile(path, c.line + "\n");
        ASSERT_EQ(openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true}), 0);
        char field[4];
        PastField past{false, 'Z'};
        ASSERT_EQ(readLine(15, field, sizeof field, true, &past), std::min<int>(c.line.size(), sizeof field));
        resetChannelTable();
        EXPECT_EQ(past.onlyBlanks, c.onlyBlanks) << c.line;
        EXPECT_EQ(past.first, c.first) << c.line;
    }
}

TEST_F(RecordInput, AfterAnUnterminatedLastLineTheInputHasEnded) {
    // Bytes that arrive after the end was met are not read any more.
    writeWholeFile(path, "1\n2");
    ASSERT_EQ(openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true}), 0);
    char field[8];
    ASSERT_EQ(readLine(15, field, sizeof field, true), 1);
    ASSERT_EQ(readLine(15, field, sizeof field, true), 1);
    EXPECT_EQ(field[0], '2');
    writeWholeFile(path, "1\n2\n3\n");
    EXPECT_EQ(readLine(15, field, sizeof field, true), -1);
    EXPECT_EQ(readLine(15, field, sizeof field, true), -1);
}

// The largest buffer holds 256 MiB: stated as a number, so that a change of
// the limit shows.
constexpr std::size_t largestLine = std::size_t{256} << 20;

TEST_F(RecordInput, ALineTheLargestBufferCannotHoldGives22) {
    // A sparse file of NUL bytes, one more than the largest buffer, with no
    // line feed: the buffer grows to its limit and the line is still not whole.
    writeWholeFile(path, "");
    std::filesystem::resize_file(path, largestLine + 1);
    ChildResult result = runInChild([&] {
        openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true});
        char field[1024];
        readLine(15, field, sizeof field, true);
        endChild(0);
    });
    EXPECT_EQ(result.err, reportLine(22, "input record too long", 15, path));
    EXPECT_EQ(result.status, 22);
}

TEST_F(RecordInput, ALineThatFillsTheLargestBufferWithItsLineFeedIsRead) {
    // NUL bytes, sparse, then the line feed as the buffer's last byte.
    writeWholeFile(path, "");
    std::filesystem::resize_file(path, largestLine - 1);
    appendToFile(path, "\nnext\n");
    ChildResult result = runInChild([&] {
        openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true});
        char field[1024];
        bool whole = readLine(15, field, sizeof field, true) == 1024 && field[0] == '\0' && field[1023] == '\0';
        bool next = readLine(15, field, sizeof field, true) == 4 && std::string_view(field, 4) == "next";
        endChild(whole && next ? 0 : 1);
    });
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

TEST_F(RecordInput, FailedReadGives39WithTheSystemReason) {
    writeWholeFile(path, "1\n");
    ChildResult result = runInChild([&] {
        openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true});
        platform::injectFault(platform::FaultOperation::read, 1, EIO);
        char field[1024];
        readLine(15, field, sizeof field, true);
    });
    EXPECT_EQ(result.err, systemLine(EIO) + reportLine(39, "error during read", 15, path));
    EXPECT_EQ(result.status, 39);
}

TEST_F(RecordInput, EndOfFileWithoutBranchIs24) {
    writeWholeFile(path, "");
    ChildResult result = runInChild([&] {
        openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true});
        char field[1024];
        readLine(15, field, sizeof field, false);
    });
    EXPECT_EQ(result.err, reportLine(24, "end-of-file during read", 15, path));
    EXPECT_EQ(result.status, 24);
}

TEST(PipeInput, ALineArrivingInPiecesIsOneRecord) {
    // A pipe's short reads are no sign of an overlong record; its end ends
    // an unterminated last line. On Windows the end of a pipe whose writer
    // has gone is a failed read (39), not the end of the file, and a last
    // line without its line feed is lost with it.
    for (std::size_t size : {5ul, 30000ul})
        for (std::string_view tail : {"\nnext\n", "\nnext"}) {
            Pipe ends = makePipe();
            ASSERT_NE(ends.readEnd, platform::invalidHandle);
            std::string line(size, 'p');
            std::thread writer([&] {
                for (std::size_t at = 0; at < line.size(); at += 1000) {
                    platform::writeFile(ends.writeEnd, line.data() + at, std::min<std::size_t>(1000, line.size() - at));
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                platform::writeFile(ends.writeEnd, tail.data(), tail.size());
                platform::closeFile(ends.writeEnd);
            });
            Channel channel;
            channel.handle = ends.readEnd;
            channel.buffer.assign(initialBufferSize, '\0');
            // Each read's record, or its failure; the writer is joined before
            // any of them is judged.
            std::vector<std::string> reads;
            for (int read = 0; read < 3; ++read) {
                DiagnosticCode failure = readRecord(channel);
                reads.push_back(failure ? "failure " + std::to_string(failure)
                                        : std::string(channel.buffer.data() + channel.recordStart,
                                                      channel.recordEnd - channel.recordStart));
                if (failure) break;
            }
            writer.join();
            auto failed = [](DiagnosticCode code) { return "failure " + std::to_string(code); };
            if (testsOnWindows && !tail.ends_with('\n'))
                EXPECT_EQ(reads, (Lines{line, failed(diagnostic::readError)})) << size << tail;
            else
                EXPECT_EQ(reads,
                          (Lines{line, "next", failed(testsOnWindows ? diagnostic::readError : diagnostic::endOfFile)}))
                    << size << tail;
            platform::closeFile(ends.readEnd);
        }
}

}  // namespace
