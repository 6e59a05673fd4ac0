// SPDX-License-Identifier: Apache-2.0
// The run's normal stop. The console events' ending is in
// console_events_posix_test.cpp, the reports' in reports_test.cpp.
#include "runtime/ending.h"

#include "runtime/start_up.h"
#include "tests/support/child_process.h"
#include "tests/support/system.h"
#include "tests/support/threads_test.h"
#include "textio/record_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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

// The run ends once. A normal stop that comes after another thread claimed
// the ending (as a console event's ending does) stops there: the process
// ends with the other ending's status, not with 0.
THREADS_TEST(NormalStop, AfterAnotherThreadClaimedTheEndingThatEndingDecides) {
    ONLY_ON_POSIX("the Windows test child runs in the test's own process, where a second thread cannot end it");
    ChildResult result = runInChild([] {
        startUp();
        std::atomic<bool> claimed{false};
        std::thread([&claimed] {
            claimEnding();
            claimed = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            endRun(77);
        }).detach();
        while (!claimed) std::this_thread::yield();
        normalStop();
    });
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 77);
}

}  // namespace
