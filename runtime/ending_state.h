// SPDX-License-Identifier: Apache-2.0
// What the ending and the writes in flight share: the one claim on the
// ending and the count of disk writes it waits for; and the status of an
// ending that waits for Enter, which a console event ends.
#pragma once

#include <atomic>
#include <cstdint>

namespace ending {

inline std::atomic<bool> claimed{false};
inline std::atomic<int> diskWritesInFlight{0};
inline std::atomic<std::int64_t> statusWaiting{-1};  // the status of an ending that waits for Enter
inline thread_local bool held = false;               // this thread holds the claim
inline thread_local int ownDiskWritesInFlight = 0;   // the ender's own do not hold it up

// A thread that is not to end the run waits here for another to end it.
[[noreturn]] void parkForGood();

}  // namespace ending
