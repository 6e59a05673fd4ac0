// SPDX-License-Identifier: Apache-2.0
// Tests of the console events' thread against the main line. A test defined
// through these has "Threads" put after its suite's name, and
// tests/CMakeLists.txt labels every such suite threads, the label that CI runs
// under ThreadSanitizer: the label comes with the definition, and a suite
// renamed keeps it.
#pragma once

#include <gtest/gtest.h>

#define THREADS_TEST(suite, name) TEST(suite##Threads, name)

// The threads suite of a fixture is the fixture under a second name (an alias
// may be declared again, once for each test).
#define THREADS_TEST_F(fixture, name) \
    using fixture##Threads = fixture; \
    TEST_F(fixture##Threads, name)
