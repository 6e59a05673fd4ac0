// SPDX-License-Identifier: Apache-2.0
// The console device, opened when a console channel has no standard stream:
// a read that connects it opens only a device that exists, a write opens it
// or creates it. Where the system's device is missing (a container or a
// chroot whose /dev has no tty) the two differ; here the console device is a
// file in the scratch directory that does not exist yet.
#include "app/entry.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "runtime/start_up.h"
#include "tests/support/child_process.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace {

const std::string answers = "d.txt\nh.txt\n2\n0\n1\n3\n99\n";
const std::string data = "# x y\n1 0.5\n2 1.5\n3 2.5\n";

class ConsoleDevice : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        writeWholeFile(pathIn(directory, "d.txt"), data);
        device = pathIn(directory, "tty");
    }

    // A whole run in the scratch directory, its console device the missing
    // file; closing is the standard stream the run starts without.
    ChildResult run(int closing) {
        return runInChild(
            [&] {
                std::filesystem::current_path(directory);
                platform::nameConsoleDevice(device);
                if (closing >= 0) ::close(closing);
                // Started up here, so that the streams are noted without the
                // closed one; the entry's own start-up then does nothing.
                startUp();
                runProgram();
            },
            answers);
    }

    std::string device;
};

TEST_F(ConsoleDevice, AReadOpensOnlyAnExistingDeviceAndAWriteCreatesIt) {
    ChildResult complete = run(-1);
    ASSERT_EQ(complete.status, 0) << complete.err;
    ASSERT_FALSE(std::filesystem::exists(device));
    std::filesystem::remove(pathIn(directory, "h.txt"));
    std::filesystem::remove(pathIn(directory, "talvo.log"));

    // The first answer's read connects channel 5: the missing device is not
    // found, and nothing is created, neither the device nor the histogram.
    ChildResult reading = run(0);
    EXPECT_EQ(reading.status, 29);
    EXPECT_EQ(reading.err, systemLine(ENOENT) + reportLine(29, "file not found", 5, "CONIN$"));
    EXPECT_TRUE(complete.out.starts_with(reading.out) && reading.out.ends_with("\r\n")) << reading.out;
    EXPECT_FALSE(std::filesystem::exists(device));
    EXPECT_FALSE(std::filesystem::exists(pathIn(directory, "h.txt")));
    EXPECT_FALSE(std::filesystem::exists(pathIn(directory, "talvo.log")));

    // The first prompt connects channel 6: the device is created, and the
    // whole dialogue goes there.
    ChildResult writing = run(1);
    EXPECT_EQ(writing.status, 0) << writing.err;
    EXPECT_EQ(writing.err, "");
    EXPECT_EQ(readWholeFile(device), complete.out);
}

}  // namespace
