// SPDX-License-Identifier: Apache-2.0
// The seed of a randomized test: the test's own fixed one, or the one named
// by TALVO_TEST_SEED, so that a failure seen with any seed can be run again.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// Returns the seed to use and, for the rest of the enclosing scope, adds to
// every failure message the seed and the way to run the test with it again.
#define TALVO_TEST_SEED(fixed)                                                                                         \
    talvoTestSeed(fixed);                                                                                              \
    SCOPED_TRACE("seed " + std::to_string(talvoTestSeed(fixed)) +                                                      \
                 "; run again with TALVO_TEST_SEED=" + std::to_string(talvoTestSeed(fixed)) +                          \
                 " and --gtest_filter=" + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + \
                 "." + ::testing::UnitTest::GetInstance()->current_test_info()->name())

inline std::uint64_t talvoTestSeed(std::uint64_t fixed) {
    const char* chosen = std::getenv("TALVO_TEST_SEED");
    return chosen != nullptr && *chosen != '\0' ? std::strtoull(chosen, nullptr, 10) : fixed;
}
