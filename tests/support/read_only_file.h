// SPDX-License-Identifier: Apache-2.0
// A child run to which a file is read-only, for the tests of what a program
// does with a file it may not write.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The status of a child that the read-only mark could not bind.
inline constexpr int readOnlyNotBound = 200;

// Makes path read-only, runs body in a child that the mark binds, and makes
// path writable again.
inline ChildResult runWithFileReadOnly(const std::string& path, const std::function<void()>& body) {
    makeReadOnly(path);
    ChildResult result = runInChild([&] {
        if (!bindReadOnly(path)) endChild(readOnlyNotBound);
        body();
    });
    makeWritable(path);
    return result;
}

// In the test, after runWithFileReadOnly: a child that the mark did not bind
// tested nothing. Under Wine run as root that is the platform's way (the test
// is skipped); elsewhere the privileges could not be dropped (it fails).
#define REQUIRE_READ_ONLY_BOUND(result)                                                                       \
    do {                                                                                                      \
        if (testsOnWindows && (result).status == readOnlyNotBound)                                            \
            GTEST_SKIP() << "Wine run as root writes a read-only file; the end-to-end case "                  \
                            "histogram-read-only runs talvo.exe as an ordinary user";                         \
        ASSERT_NE((result).status, readOnlyNotBound) << "could not drop privileges to test a read-only file"; \
    } while (false)
