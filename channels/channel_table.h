// SPDX-License-Identifier: Apache-2.0
// The channel table (numbers 0 to 99), the busy flag that every operation
// holds, and the closing of every channel at the end of the run.
#pragma once

#include "channels/channel.h"

inline constexpr int channelTableSize = 100;

// What an operation asks of the channel it takes: whether it writes (a
// console channel connects for writing then), and which failures its caller
// handles itself: every failure (errorBranch) or only the end of the file
// (endBranch). Without either a failure ends the run.
struct ChannelOperation {
    bool writes = false;
    bool errorBranch = false;
    bool endBranch = false;
};

// The channel's record, busy from now on, with the operation's branches set.
// Channels 5 and 6 connect to the standard input and output on first use. A
// busy channel fails with 40.
Channel& channelFor(std::int32_t number, ChannelOperation operation = {});

// Clears the busy flag of a table channel; other numbers are ignored.
void releaseChannel(std::int32_t number);

// Returns a channel to unconnected after a failed open: closes a handle it
// obtained, frees its buffer and name, clears every field but its number,
// and releases it.
void discardChannel(Channel& channel);

// Whether a connected channel other than `except` holds the object with this
// identity. A channel this thread cannot take is passed over: it is being
// closed, and the run is ending.
bool anotherChannelHolds(const platform::FileIdentity& identity, std::int32_t except);

// A channel has been connected: from now on the ending has channels to close.
void noteConnected();

// Closes every connected channel that no operation holds, once per run. It
// takes each channel as an operation would; one it cannot take is passed over.
void closeAllChannels();
