// SPDX-License-Identifier: Apache-2.0
// Memory that cannot be had is diagnostic 41, "insufficient virtual memory",
// wherever the run asks for it: a channel's buffer and name, the console's
// buffer, the value reader's token buffer, an in-memory parse's copy of its
// line. The report itself needs no memory.
#include "channels/channel_table.h"
#include "channels/open_channel.h"
#include "tests/support/child_process.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"
#include "textio/record_writer.h"
#include "textio/value_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class OutOfMemory : public ScratchTest {};

const std::string report = outOfMemoryReport();

TEST_F(OutOfMemory, EveryFailedAllocationIs41) {
    // A name long enough to need memory of its own.
    const std::string name = pathIn(directory, std::string(60, 'h') + ".txt");
    struct Case {
        const char* what;
        std::function<void()> before;  // with memory
        std::function<void()> body;    // without
    } cases[] = {
        {"file channel: name and buffer", [] {},
         [&] { openChannel(21, name.data(), name.size(), {.mode = OpenMode::openOrCreate}); }},
        {"console output: buffer", [] {}, [] { writeItems(6, {textItem("x")}); }},
        {"console input: buffer", [] {},
         [] {
             double value;
             readValue(5, realTarget(value));
         }},
        {"token buffer", [] { releaseChannel(channelFor(5).number); },
         [] {
             double value;
             readValue(5, realTarget(value));
         }},
        // A longer line than any before needs a larger copy.
        {"copy of a data line",
         [] {
             beginTextParse("1", 1);
             double value;
             while (parseValue(realTarget(value)) == ParseResult::delivered) {}
         },
         [] {
             static const char line[200] = "1 2 3";
             beginTextParse(line, sizeof line);
         }},
    };
    for (const Case& c : cases) {
        ChildResult result = runInChild(
            [&] {
                c.before();
                failAllocations();
                c.body();
                endChild(99);
            },
            "1\n");
        EXPECT_EQ(result.err, report) << c.what;
        EXPECT_EQ(result.status, 41) << c.what;
    }
}

TEST_F(OutOfMemory, TheDataFileBranchGets41) {
    const std::string name = pathIn(directory, std::string(60, 'd') + ".txt");
    writeWholeFile(name, "1\n");
    ChildResult result = runInChild([&] {
        failAllocations();
        std::int32_t got =
            openChannel(15, name.data(), name.size(), {.mode = OpenMode::existingOnly, .errorBranch = true});
        endChild(got == 41 && !channelFor(15).connected ? 0 : 1);
    });
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

}  // namespace
