// SPDX-License-Identifier: Apache-2.0
// The exit hook, in the test build only: a harness that runs the program many
// times in one process (a fuzzer, a test's child run where there is no fork)
// gets each ending handed back to it.
#include "platform/seams.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<ExitHook> exitHook{nullptr};
}  // namespace

ExitHook setExitHook(ExitHook hook) { return exitHook.exchange(hook); }

void runExitHook(std::uint32_t status) {
    if (ExitHook hook = exitHook.load()) hook(status);
}

}  // namespace platform
