// SPDX-License-Identifier: Apache-2.0
// Opening channels: each failure and its number, with and without an error
// branch, the read-only fallback, devices, one file on two channels or on a
// channel and a standard stream, and a handle the system cannot describe.
#include "channels/open_channel.h"

#include "channels/channel_table.h"
#include "platform/seams.h"
#include "tests/support/child_process.h"
#include "tests/support/read_only_file.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "tests/support/system.h"
#include "textio/record_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

class OpenChannel : public ScratchTest {
protected:
    std::int32_t open(int number, const std::string& name, OpenMode mode, bool branch) {
        return openChannel(number, name.data(), name.size(), {.mode = mode, .errorBranch = branch});
    }
};

// The report line of the system's own reason for a failed open of name.
std::string systemLineForOpen(const std::string& name) {
    platform::OpenResult opened = platform::openFile(name, platform::OpenMode::openOrCreate, false);
    if (opened.handle != platform::invalidHandle) platform::closeFile(opened.handle);
    return systemLine(opened.error);
}

// A name of 256 characters, too long for a name in a folder: the system
// refuses it on POSIX (43). Wine looks it up and does not find it (29).
const std::int32_t nameTooLong = testsOnWindows ? 29 : 43;

TEST_F(OpenChannel, ErrorBranchGetsTheNumberAndNothingIsPrinted) {
    const std::string exists = pathIn(directory, "exists.txt");
    writeWholeFile(exists, "1\n");
    // Another name for it: a symbolic link, made on POSIX only (Windows
    // programs seldom meet one); on Windows the row is a missing file.
    if (!testsOnWindows) std::filesystem::create_symlink(exists, pathIn(directory, "link.txt"));
    struct Case {
        std::string name;
        std::int32_t number;
    } cases[] = {
        {pathIn(directory, "missing.txt"), 29},
        {pathIn(directory, "no/such/dir.txt"), 29},
        {std::string(80, ' '), 29},
        {directory, 9},
        {exists, 30},
        {pathIn(directory, "./sub/../exists.txt"), 30},
        {pathIn(directory, "link.txt"), testsOnWindows ? 29 : 30},
        {"PRN", 42},
        {"lpt1", 42},
        {std::string(256, 'n'), nameTooLong},
    };
    for (const Case& c : cases) {
        ChildResult result = runInChild([&] {
            // Each case in a child, so an unexpected report shows as such.
            ASSERT_EQ(open(21, exists, OpenMode::openOrCreate, false), 0);
            std::int32_t got = open(15, c.name, OpenMode::existingOnly, true);
            // The channel is left unconnected, and still its number's.
            Channel& channel = channelFor(15);
            endChild(got == c.number && !channel.connected && channel.number == 15 ? 0 : 100 + got);
        });
        EXPECT_EQ(result.status, 0) << c.name << " gave " << result.status - 100;
        EXPECT_EQ(result.err, "") << c.name;
    }
}

TEST_F(OpenChannel, FailuresWithoutBranchEndTheRunWithTheirReport) {
    std::string missing = pathIn(directory, "none/h.txt");
    std::string log = pathIn(directory, "talvo.log");
    struct Case {
        std::string name;
        std::string report;
        int status;
        bool openLogFirst = false;
    } cases[] = {
        {missing, systemLineForOpen(missing) + reportLine(29, "file not found", 21, missing), 29},
        {directory, systemLineForOpen(directory) + reportLine(9, "permission to access file denied", 21, directory), 9},
        {"   ", systemLineForOpen("") + reportLine(29, "file not found", 21, ""), 29},
        {"prn.txt", reportLine(42, "no such device", 21, "prn"), 42},
        {"Aux.txt", reportLine(42, "no such device", 21, "COM1"), 42},
        {std::string(256, 'n'),
         systemLineForOpen(std::string(256, 'n')) +
             reportLine(nameTooLong, testsOnWindows ? "file not found" : "file name specification error", 21,
                        std::string(256, 'n')),
         nameTooLong},
        // The log's file again: the program sees it is open already; on
        // Windows the system's sharing refuses it first (32, a sharing
        // violation), and its reason comes first.
        {log, (testsOnWindows ? systemLine(32) : "") + reportLine(30, "open failure", 21, log), 30, true},
    };
    for (const Case& c : cases) {
        ChildResult result = runInChild([&] {
            if (c.openLogFirst) open(16, log, OpenMode::openOrCreate, false);
            open(21, c.name, OpenMode::openOrCreate, false);
        });
        EXPECT_EQ(result.err, c.report) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(pathIn(directory, "none")));
}

TEST_F(OpenChannel, CreatesAMissingFileEmptyAndFlagsDiskFiles) {
    std::string path = pathIn(directory, "new.txt");
    ASSERT_EQ(open(21, "  " + path + "  ", OpenMode::openOrCreate, false), 0);
    Channel& channel = channelFor(21, {.writes = true});
    releaseChannel(21);
    EXPECT_TRUE(channel.connected);
    EXPECT_TRUE(channel.diskFile);
    EXPECT_TRUE(channel.truncateAtNextWrite);
    EXPECT_FALSE(channel.readOnly);
    EXPECT_EQ(channel.name, path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(OpenChannel, ReadOnlyFileOpensThroughTheFallback) {
    std::string path = pathIn(directory, "ro.txt");
    writeWholeFile(path, "data\n");
    ChildResult result = runWithFileReadOnly(path, [&] {
        std::int32_t got = open(15, path, OpenMode::existingOnly, true);
        endChild(got == 0 && channelFor(15).readOnly ? 0 : 1);
    });
    REQUIRE_READ_ONLY_BOUND(result);
    EXPECT_EQ(result.status, 0);
}

TEST_F(OpenChannel, NullDeviceAndConsoleNames) {
    ChildResult result = runInChild([&] {
        open(21, "nul.txt", OpenMode::openOrCreate, false);
        writeItems(21, {textItem("lost")});
        open(16, "Con.dat", OpenMode::openOrCreate, false);
        writeItems(16, {textItem("shown")});
        open(17, "eRr", OpenMode::openOrCreate, false);
        writeItems(17, {textItem("to error")});
        open(18, "User", OpenMode::openOrCreate, false);
        writeItems(18, {textItem("user")});
        endChild(channelFor(21, {.writes = true}).diskFile ? 1 : 0);
    });
    EXPECT_EQ(result.out, " shown\r\n user\r\n");
    EXPECT_EQ(result.err, " to error\r\n");
    EXPECT_EQ(result.status, 0);
}

// The file a standard stream is connected to is held by the console
// channels, by the reports or by the caller: another channel on it would
// interleave and cut records. A device (the null device, a terminal) is
// shared by nature and stays open to every channel.
TEST_F(OpenChannel, TheObjectOfAStandardStreamIsRefusedWith30) {
    ONLY_ON_POSIX("the streams are named through /proc/self/fd");
    struct Case {
        const char* name;  // another name for what the child's stream is connected to
        std::int32_t number;
    } cases[] = {
        {"/proc/self/fd/0", 30},  // standard input: a pipe
        {"/proc/self/fd/1", 30},  // standard output: a disk file
        {"/proc/self/fd/2", 30},  // standard error: a disk file
        {"/dev/null", 0},
    };
    for (const Case& c : cases) {
        ChildResult result = runInChild([&] {
            if (c.number == 0 && !connectOutputToNullDevice()) endChild(200);
            std::int32_t got = open(15, c.name, OpenMode::existingOnly, true);
            endChild(got == c.number && channelFor(15).connected == (got == 0) ? 0 : 100 + got);
        });
        EXPECT_EQ(result.status, 0) << c.name << " gave " << result.status - 100;
        EXPECT_EQ(result.err, "") << c.name;
    }
    // Without a branch: the report, and no system line.
    ChildResult result = runInChild([&] { open(21, "/proc/self/fd/1", OpenMode::openOrCreate, false); });
    EXPECT_EQ(result.err, reportLine(30, "open failure", 21, "/proc/self/fd/1"));
    EXPECT_EQ(result.status, 30);
}

TEST_F(OpenChannel, AHandleTheSystemCannotDescribeIsAFailedOpen) {
    std::string path = pathIn(directory, "h.txt");
    ChildResult result = runInChild([&] {
        platform::injectFault(platform::FaultOperation::describe, 1, EIO);
        open(21, path, OpenMode::openOrCreate, false);
    });
    EXPECT_EQ(result.err, systemLine(EIO) + reportLine(30, "open failure", 21, path));
    EXPECT_EQ(result.status, 30);
    ChildResult branch = runInChild([&] {
        platform::injectFault(platform::FaultOperation::describe, 1, EIO);
        std::int32_t got = open(15, path, OpenMode::existingOnly, true);
        endChild(got == 30 && !channelFor(15).connected ? 0 : 1);
    });
    EXPECT_EQ(branch.status, 0);
    EXPECT_EQ(branch.err, "");
}

TEST_F(OpenChannel, ConsoleWithoutStandardStreamOrTerminalFails) {
    ONLY_ON_POSIX("a process leaves its controlling terminal there");
    ChildResult result = runInChild(
        [] {
            leaveTerminal();  // the console device cannot be opened then
            channelFor(5);
            endChild(0);
        },
        "", true);
    EXPECT_EQ(result.err, systemLine(ENXIO) + reportLine(42, "no such device", 5, "CONIN$"));
    EXPECT_EQ(result.status, 42);
}

}  // namespace
