// SPDX-License-Identifier: Apache-2.0
// Opening channels, what only POSIX shows: the descriptors a failed open
// leaves behind, counted in /proc/self/fd, and the limit on open files.
#include "channels/open_channel.h"

#include "channels/channel_table.h"
#include "platform/seams.h"
#include "tests/support/child_process.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class OpenChannelPosix : public ScratchTest {
protected:
    std::int32_t open(int number, const std::string& name, OpenMode mode, bool branch) {
        return openChannel(number, name.data(), name.size(), {.mode = mode, .errorBranch = branch});
    }
};

// A failed open that had obtained a handle closes it: a run never keeps a
// descriptor of a file it could not use.
TEST_F(OpenChannelPosix, AFailedOpenWithBranchLeavesNoDescriptorBehind) {
    std::string path = directory + "/h.txt";
    writeWholeFile(path, "1\n");
    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"the file another channel holds", [&] { open(21, path, OpenMode::openOrCreate, false); }},
        {"a handle the system cannot describe",
         [] { platform::injectFault(platform::FaultOperation::describe, 1, EIO); }},
    };
    for (const Case& c : cases) {
        ChildResult result = runInChild([&] {
            c.arrange();
            auto before = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
            std::int32_t got = open(15, path, OpenMode::existingOnly, true);
            auto after = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
            _exit(got != 30 ? 1 : after != before ? 2 : 0);
        });
        EXPECT_EQ(result.status, 0) << c.what << (result.status == 2 ? ": a descriptor is left open" : "");
        EXPECT_EQ(result.err, "") << c.what;
    }
}

// With no descriptor left, the open fails as "too many open files": 30,
// into the branch or as a report with the system's text.
TEST_F(OpenChannelPosix, TooManyOpenFilesIs30) {
    std::string path = directory + "/h.txt";
    auto fewFiles = [] {
        int lowestFree = dup(0);
        close(lowestFree);
        rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(200);
    };
    // The children call no member function: with no descriptor left, the
    // undefined-behaviour sanitizer cannot check the object's type.
    ChildResult branch = runInChild([&] {
        fewFiles();
        std::int32_t got =
            openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true});
        _exit(got == 30 && !channelFor(15).connected ? 0 : 100 + got);
    });
    EXPECT_EQ(branch.status, 0) << "gave " << branch.status - 100;
    ChildResult report = runInChild([&] {
        fewFiles();
        openChannel(21, path.data(), path.size(), {.mode = OpenMode::openOrCreate});
    });
    EXPECT_EQ(report.err, systemLine(EMFILE) + reportLine(30, "open failure", 21, path));
    EXPECT_EQ(report.status, 30);
}

}  // namespace
