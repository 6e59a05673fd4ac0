// SPDX-License-Identifier: Apache-2.0
// The run's normal stop. The console events' ending is in
// console_events_posix_test.cpp, the reports' in reports_test.cpp.
#include "runtime/ending.h"

#include "runtime/start_up.h"
#include "tests/support/child_process.h"
#include "tests/support/threads_test.h"
#include "textio/record_writer.h"

#include <gtest/gtest.h>

namespace {

THREADS_TEST(NormalStop, SilentWithStatus0) {
    ChildResult result = runInChild([] {
        startUp();
        writeItems(6, {textItem("bye")});
        normalStop();
    });
    EXPECT_EQ(result.out, " bye\r\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

}  // namespace
