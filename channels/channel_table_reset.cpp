// SPDX-License-Identifier: Apache-2.0
// The test build's way back to the start of a run for the channel table.
#include "channels/channel_table_reset.h"

#include "channels/channel_slots.h"

void resetChannelTable() {
    for (ChannelSlot& slot : channel_slots::table) {
        platform::Handle handle = slot.channel.handle;
        if (slot.channel.connected && !platform::isStandardHandle(handle)) platform::closeFile(handle);
        slot.busy = false;
        slot.created = false;
        slot.channel = Channel{};
    }
    channel_slots::anyConnected = false;
    channel_slots::closingDone = false;
}
