// SPDX-License-Identifier: Apache-2.0
// The channel table and the life of its records: first use (a console
// channel is connected then, by the opening's code), release, discard and
// the closing at the end of the run.
//
// A slot's busy flag is the one thing the main line and the console-event
// handler share: each takes a channel with an atomic test-and-set before it
// touches the record, and the closing passes over a channel it cannot take.
// The table calls the opening (a console channel connects on its first use)
// and the failure policy calls the table (a failure disposes of its channel):
// both ways are the design's own.
#include "channels/channel_table.h"

#include "channels/channel_slots.h"
#include "channels/open_channel.h"
#include "runtime/ending.h"
#include "runtime/reports.h"

#include <cassert>

using channel_slots::table;

namespace {

ChannelSlot& slotFor(std::int32_t number) {
    assert(number >= 0 && number < channelTableSize);
    return table[number];
}

}  // namespace

[[gnu::hot]] Channel& channelFor(std::int32_t number, ChannelOperation operation) {
    ChannelSlot& slot = slotFor(number);
    if (slot.busy.exchange(true)) {
        // Held by the closing of another thread that is ending the run (this
        // one stops here for good), or by an operation of this thread, which
        // no path of the program starts.
        claimEnding();
        bool named = slot.created && slot.channel.named;
        issueDiagnostic(diagnostic::recursiveOperation,
                        {number, named ? std::string_view(slot.channel.name) : unknownChannelName});
    }
    if (!slot.created) {
        slot.created = true;
        slot.channel = Channel{};
        slot.channel.number = number;
    }
    Channel& channel = slot.channel;
    if ((number == consoleInputChannel || number == consoleOutputChannel) && !channel.connected) {
        bool input = number == consoleInputChannel;
        channel.name = input ? "CONIN$" : "CONOUT$";
        channel.named = true;
        connectStandardStream(channel, input ? platform::StandardStream::input : platform::StandardStream::output,
                              operation.writes);
    }
    channel.errorBranch = operation.errorBranch;
    channel.endBranch = operation.endBranch;
    return channel;
}

[[gnu::hot]] void releaseChannel(std::int32_t number) {
    if (number >= 0 && number < channelTableSize) table[number].busy = false;
}

bool anotherChannelHolds(const platform::FileIdentity& identity, std::int32_t except) {
    for (std::int32_t number = 0; number < channelTableSize; ++number) {
        ChannelSlot& slot = table[number];
        if (number == except || slot.busy.exchange(true)) continue;
        bool same = slot.created && slot.channel.connected && slot.channel.identity == identity;
        slot.busy = false;
        if (same) return true;
    }
    return false;
}

void noteConnected() {
    // The ending closes the channels through this; before the first
    // connection there is nothing for it to close.
    setChannelCloser(closeAllChannels);
    channel_slots::anyConnected = true;
}

void discardChannel(Channel& channel) {
    if (channel.handle != platform::invalidHandle && !platform::isStandardHandle(channel.handle))
        platform::closeFile(channel.handle);
    std::int32_t number = channel.number;
    channel.clear();
    releaseChannel(number);
}

void closeAllChannels() {
    if (!channel_slots::anyConnected || channel_slots::closingDone.exchange(true)) return;
    for (std::int32_t number = 0; number < channelTableSize; ++number) {
        ChannelSlot& slot = table[number];
        // Each channel is taken before it is closed, and stays taken: the run
        // is ending. A channel held by an interrupted operation is passed
        // over, and the record it was building is never written.
        if (slot.busy.exchange(true)) continue;
        if (!slot.created || !slot.channel.connected) continue;
        Channel& channel = slot.channel;
        int error = platform::isStandardHandle(channel.handle) ? 0 : platform::closeFile(channel.handle);
        if (error != 0) {
            channel.buffer = {};
            channel.name.clear();
            channel.named = false;
            channel.connected = false;
            channel.lastSystemError = error;
            issueDiagnostic(diagnostic::closeError, {number, unknownChannelName});
        }
        slot.channel = Channel{};
        slot.created = false;
    }
}
