// SPDX-License-Identifier: Apache-2.0
// Record input: finding each record's ends in the channel's buffer, refilled
// from the system as it runs dry, and copying a whole line into a field.
#include "channels/record_input.h"

#include "channels/channel_failure.h"
#include "channels/channel_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr char ctrlZ = 26;

// Drops the CR before the line end and spots the lone Ctrl-Z end mark.
DiagnosticCode finishRecord(Channel& channel) {
    const char* data = channel.buffer.data();
    if (channel.recordEnd > channel.recordStart && data[channel.recordEnd - 1] == '\r') --channel.recordEnd;
    if (channel.recordEnd - channel.recordStart == 1 && data[channel.recordStart] == ctrlZ)
        return diagnostic::endOfFile;
    return 0;
}

// Doubles the buffer, keeping its content; the new free space is the added
// half. False when it cannot grow.
bool growBuffer(Channel& channel, std::size_t& freeSpace) {
    std::size_t capacity = channel.buffer.size();
    if (capacity * 2 > maximumBufferSize) return false;
    try {
        channel.buffer.resize(capacity * 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    freeSpace = capacity;
    return true;
}

// The input ended after bytes of an unterminated last line: they are its
// last record, and every later read is the end of the file.
DiagnosticCode lastRecord(Channel& channel, std::size_t held) {
    channel.inputEnded = true;
    channel.recordStart = 0;
    channel.recordEnd = held;
    channel.unreadStart = held;
    channel.unreadCount = 0;
    return finishRecord(channel);
}

}  // namespace

DiagnosticCode readRecord(Channel& channel) {
    if (channel.inputEnded) return diagnostic::endOfFile;
    char* data = channel.buffer.data();
    const char* unread = data + channel.unreadStart;
    if (const void* lineFeed = std::memchr(unread, '\n', channel.unreadCount)) {
        std::size_t end = static_cast<const char*>(lineFeed) - data;
        channel.recordStart = channel.unreadStart;
        channel.recordEnd = end;
        channel.unreadCount -= end + 1 - channel.unreadStart;
        channel.unreadStart = end + 1;
        return finishRecord(channel);
    }

    // The unread bytes begin the next record: move them to the front.
    std::size_t held = channel.unreadCount;
    std::memmove(data, unread, held);
    channel.unreadStart = 0;
    channel.unreadCount = held;
    std::size_t freeSpace = channel.buffer.size() - held;
    // Read until a line feed or the end of the input, however the system
    // hands the bytes over (a disk file at once, a pipe or a terminal in
    // pieces); only a buffer that cannot grow makes a line too long.
    for (;;) {
        platform::IoResult got = platform::readFile(channel.handle, channel.buffer.data() + held, freeSpace);
        if (got.error != 0) {
            bool endOfInput = platform::isEndOfFileError(got.error);
            if (endOfInput && held > 0) return lastRecord(channel, held);
            channel.lastSystemError = got.error;
            return endOfInput ? diagnostic::endOfFile : diagnostic::readError;
        }
        if (got.count == 0) return held == 0 ? diagnostic::endOfFile : lastRecord(channel, held);
        data = channel.buffer.data();
        if (const void* lineFeed = std::memchr(data + held, '\n', got.count)) {
            std::size_t end = static_cast<const char*>(lineFeed) - data;
            channel.recordStart = 0;
            channel.recordEnd = end;
            channel.unreadStart = end + 1;
            channel.unreadCount = held + got.count - (end + 1);
            return finishRecord(channel);
        }
        held += got.count;
        channel.unreadCount = held;
        if (got.count < freeSpace)
            freeSpace -= got.count;
        else if (!growBuffer(channel, freeSpace))
            return diagnostic::recordTooLong;
    }
}

std::int32_t readLine(std::int32_t number, char* field, std::size_t length, bool endBranch, PastField* pastField) {
    Channel& channel = channelFor(number, {.endBranch = endBranch});
    if (DiagnosticCode failure = readRecord(channel))
        return reportChannelFailure(ChannelDisposal::release, failure, channel);
    std::size_t recordLength = channel.recordEnd - channel.recordStart;
    std::size_t copied = std::min(recordLength, length);
    std::memcpy(field, channel.buffer.data() + channel.recordStart, copied);
    if (pastField != nullptr) {
        const char* rest = channel.buffer.data() + channel.recordStart + copied;
        const char* restEnd = rest + (recordLength - copied);
        pastField->onlyBlanks = std::all_of(rest, restEnd, [](char c) { return c == ' ' || c == '\t'; });
        pastField->first = rest != restEnd ? *rest : ' ';
    }
    releaseChannel(number);
    return static_cast<std::int32_t>(copied);
}

void reportLineTooLong(std::int32_t number) {
    Channel& channel = channelFor(number);
    reportFatalChannelFailure(ChannelDisposal::release, diagnostic::recordTooLong, channel);
}
