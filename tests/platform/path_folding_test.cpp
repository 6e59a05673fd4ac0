// SPDX-License-Identifier: Apache-2.0
// Folding POSIX names by text.
#include "platform/path_folding.h"

#include <gtest/gtest.h>

namespace {

// The cases trace how foldPath works. A relative name is joined to the directory, while an
// absolute one ignores it. "." and empty steps drop out, and ".." removes the step before it but
// stops at "/". Steps are folded as text, whether or not they exist.
TEST(FoldPath, FoldsStepsByText) {
    struct Case {
        const char* name;
        const char* directory;
        const char* absolute;
    } cases[] = {
        {"a.txt", "/home/u", "/home/u/a.txt"},     {"../x", "/home/u", "/home/x"}, {"./a/./b/../c", "/d", "/d/a/c"},
        {"/abs/../y", "/ignored", "/y"},           {"../../..", "/a", "/"},        {"a//b/", "/d", "/d/a/b"},
        {"no/such/../dir/f", "/w", "/w/no/dir/f"},
    };
    // The name streamed after the check marks which case failed.
    for (const Case& c : cases) EXPECT_EQ(platform::foldPath(c.name, c.directory), c.absolute) << c.name;
}

}  // namespace
