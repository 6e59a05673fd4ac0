// SPDX-License-Identifier: Apache-2.0
// The channel table: closing passes over a busy channel (also while the
// main line works on the channels), a refused close is reported as 28, and a
// channel found busy is 40.
#include "channels/channel_table.h"

#include "channels/open_channel.h"
#include "platform/seams.h"
#include "tests/support/child_process.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "tests/support/system.h"
#include "tests/support/threads_test.h"
#include "textio/record_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace {

class ChannelTable : public ScratchTest {
protected:
    platform::Handle open(int number, const std::string& file) {
        std::string name = pathIn(directory, file);
        openChannel(number, name.data(), name.size(), {.mode = OpenMode::openOrCreate});
        platform::Handle handle = channelFor(number).handle;
        releaseChannel(number);
        return handle;
    }
};

THREADS_TEST_F(ChannelTable, CloseAllPassesOverABusyChannel) {
    platform::Handle log = open(16, "talvo.log");
    platform::Handle histogram = open(21, "h.txt");
    channelFor(21, {.writes = true});  // an operation cut short still holds it
    closeAllChannels();
    EXPECT_FALSE(handleIsOpen(log));
    EXPECT_TRUE(handleIsOpen(histogram));
    closeAllChannels();  // a second call finds nothing to do
    EXPECT_TRUE(handleIsOpen(histogram));
    platform::closeFile(histogram);
}

// The console channels and every channel opened under a standard stream's
// name share the process's own handles: closing the channels leaves standard
// input, output and error open, whatever names they were opened under.
THREADS_TEST_F(ChannelTable, CloseAllLeavesTheStandardStreamsOpen) {
    struct Case {
        const char* name;
        OpenMode mode;
    } cases[] = {
        {"CON", OpenMode::openOrCreate},    {"con.txt", OpenMode::openOrCreate}, {"ERR", OpenMode::openOrCreate},
        {"CONIN$", OpenMode::existingOnly}, {"conout$", OpenMode::openOrCreate}, {"user", OpenMode::openOrCreate},
    };
    for (const Case& c : cases) {
        ChildResult result = runInChild([&] {
            if (openChannel(21, c.name, std::strlen(c.name), {.mode = c.mode, .errorBranch = true}) != 0) endChild(100);
            releaseChannel(channelFor(5).number);
            releaseChannel(channelFor(6, {.writes = true}).number);
            closeAllChannels();
            int closed = 0;
            for (int stream = 0; stream < 3; ++stream)
                if (!handleIsOpen(platform::standardHandle(static_cast<platform::StandardStream>(stream))))
                    closed |= 1 << stream;
            endChild(closed);
        });
        EXPECT_EQ(result.status, 0) << c.name << ": closed standard streams (bit per stream) " << result.status;
    }
}

THREADS_TEST_F(ChannelTable, RefusedCloseIs28WithoutName) {
    ChildResult result = runInChild([&] {
        open(16, "talvo.log");
        open(21, "h.txt");
        platform::injectFault(platform::FaultOperation::close, 1, EIO);
        closeAllChannels();
    });
    EXPECT_EQ(result.err, reportLine(28, "CLOSE error", 16, "\"Unknown\""));
    EXPECT_EQ(result.status, 28);
}

// An event while the main line writes record after record on three
// channels: the closing takes each channel it can, passes over the one the
// main line holds, and every file keeps whole records.
THREADS_TEST_F(ChannelTable, AnEventClosesWhileTheMainLineWrites) {
    ONLY_ON_POSIX("the event is a signal sent to a child process");
    for (int round = 0; round < 20; ++round) {
        std::filesystem::remove(pathIn(directory, "talvo.log"));
        std::filesystem::remove(pathIn(directory, "h.txt"));
        ChildResult result = runAndSignal(
            [&] {
                open(16, "talvo.log");
                open(21, "h.txt");
                for (std::int32_t i = 0;; ++i)
                    for (std::int32_t channel : {6, 16, 21}) writeItems(channel, {integerItem(i)});
            },
            SIGTERM, round * 500);
        EXPECT_EQ(result.err, eventReport("unknown")) << round;
        EXPECT_EQ(result.signal, SIGTERM) << round;
        for (const std::string& file :
             {result.out, readWholeFile(pathIn(directory, "talvo.log")), readWholeFile(pathIn(directory, "h.txt"))}) {
            // Each record is a 12-character field and CR LF.
            EXPECT_EQ(file.size() % 14, 0u) << round;
            for (std::size_t end = 12; end < file.size(); end += 14)
                ASSERT_EQ(file.substr(end, 2), "\r\n") << round << " at " << end;
        }
    }
}

THREADS_TEST_F(ChannelTable, BusyChannelIs40) {
    std::string path = pathIn(directory, "h.txt");
    ChildResult result = runInChild([&] {
        open(21, "h.txt");
        channelFor(21, {.writes = true});
        channelFor(21, {.writes = true});
    });
    EXPECT_EQ(result.err, reportLine(40, "recursive I/O operation", 21, path));
    EXPECT_EQ(result.status, 40);
}

}  // namespace
