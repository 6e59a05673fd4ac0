// SPDX-License-Identifier: Apache-2.0
// The storage of the channel table. The table and its reset (the test build's
// way back to the start of a run) change it; besides them only a test that
// watches a run's calls looks at it, to tell which busy channel a call is
// for without taking the channel.
#pragma once

#include "channels/channel.h"
#include "channels/channel_table.h"

#include <atomic>

struct ChannelSlot {
    std::atomic<bool> busy{false};
    bool created = false;
    Channel channel;
};

namespace channel_slots {
inline ChannelSlot table[channelTableSize];
inline std::atomic<bool> anyConnected{false};
inline std::atomic<bool> closingDone{false};  // the end's closing has begun
}  // namespace channel_slots
