// SPDX-License-Identifier: Apache-2.0
// Connecting a channel: openChannel's name preparation, the refusal of a name
// typed longer than its field, the open with its read-only fallback, the check that
// no other channel and no standard stream holds the same file, and the
// failure mapping; the console channels' connection to the standard streams;
// and what every connection finishes with.
#include "channels/open_channel.h"

#include "channels/channel_failure.h"
#include "channels/channel_table.h"
#include "channels/file_name.h"

#include <new>

namespace {

std::int32_t failOpen(Channel& channel, DiagnosticCode code) {
    return reportChannelFailure(ChannelDisposal::discard, code, channel);
}

// Gives a channel with a handle its kind flags, its identity, its buffer and
// its line width, and marks it connected. Returns 0, or the failure: 30 when
// the system cannot say what the handle is (lastSystemError keeps its
// reason), 41 when there is no memory for the buffer.
DiagnosticCode finishConnection(Channel& channel) {
    platform::FileFacts facts = platform::describeFile(channel.handle);
    if (facts.error != 0) {
        channel.lastSystemError = facts.error;
        return diagnostic::openFailure;
    }
    try {
        channel.buffer.assign(initialBufferSize, '\0');
    } catch (const std::bad_alloc&) {
        return diagnostic::outOfMemory;
    }
    channel.diskFile = facts.kind == platform::FileKind::disk;
    channel.truncateAtNextWrite = channel.diskFile;
    if (!platform::isStandardHandle(channel.handle)) channel.identity = facts.identity;
    channel.lineWidth = standardLineWidth;
    channel.unreadStart = channel.unreadCount = 0;
    channel.connected = true;
    noteConnected();
    return 0;
}

// True when the object with identity is what a standard stream is connected
// to, or what another connected channel holds.
bool identityInUse(const platform::FileIdentity& identity, std::int32_t except) {
    if (!identity.known) return false;
    // The object a standard stream is connected to: the console channels
    // write and read it, and the process's caller may too.
    for (platform::StandardStream stream :
         {platform::StandardStream::input, platform::StandardStream::output, platform::StandardStream::error}) {
        platform::Handle handle = platform::standardHandle(stream);
        if (handle != platform::invalidHandle && platform::describeFile(handle).identity == identity) return true;
    }
    return anotherChannelHolds(identity, except);
}

DiagnosticCode diagnosticForOpenError(int error) {
    switch (platform::classifyOpenError(error)) {
    case platform::OpenFailure::notFound: return diagnostic::fileNotFound;
    case platform::OpenFailure::accessDenied: return diagnostic::permissionDenied;
    case platform::OpenFailure::noDevice: return diagnostic::noSuchDevice;
    case platform::OpenFailure::badName: return diagnostic::badFileName;
    default: return diagnostic::openFailure;
    }
}

}  // namespace

void connectStandardStream(Channel& channel, platform::StandardStream stream, bool forWriting) {
    channel.errorBranch = channel.endBranch = false;
    channel.handle = platform::standardHandle(stream);
    if (channel.handle == platform::invalidHandle) {
        platform::OpenResult opened =
            platform::openConsole(forWriting ? platform::OpenMode::openOrCreate : platform::OpenMode::existingOnly);
        if (opened.handle == platform::invalidHandle) {
            channel.lastSystemError = opened.error;
            reportFatalChannelFailure(ChannelDisposal::discard, diagnosticForOpenError(opened.error), channel);
        }
        channel.handle = opened.handle;
    }
    if (DiagnosticCode failure = finishConnection(channel))
        reportFatalChannelFailure(ChannelDisposal::discard, failure, channel);
}

std::int32_t openChannel(std::int32_t number, const char* nameText, std::size_t nameLength,
                         const OpenOptions& options) {
    OpenMode mode = options.mode;
    Channel& channel = channelFor(number, {.errorBranch = options.errorBranch});
    PreparedName prepared;
    try {
        prepared = prepareFileName(nameText, nameLength);
        channel.name = prepared.name;
    } catch (const std::bad_alloc&) {
        return failOpen(channel, diagnostic::outOfMemory);
    }
    channel.named = true;
    if (options.nameLongerThanField) {
        channel.lastSystemError = platform::nameTooLongError();
        return failOpen(channel, diagnostic::badFileName);
    }

    switch (prepared.kind) {
    case NameKind::standardStream:
        connectStandardStream(channel, prepared.stream, mode == OpenMode::openOrCreate);
        releaseChannel(number);
        return 0;
    case NameKind::refusedDevice: return failOpen(channel, diagnostic::noSuchDevice);
    default: break;
    }
    if (prepared.kind == NameKind::nullDevice) prepared.name = platform::nullDeviceName();

    const std::string& path = prepared.name;
    platform::OpenResult opened = platform::openFile(path, mode, false);
    if (opened.handle == platform::invalidHandle &&
        platform::classifyOpenError(opened.error) == platform::OpenFailure::accessDenied) {
        opened = platform::openFile(path, mode, true);
        channel.readOnly = opened.handle != platform::invalidHandle;
    }
    if (opened.handle == platform::invalidHandle) {
        channel.lastSystemError = opened.error;
        return failOpen(channel, diagnosticForOpenError(opened.error));
    }
    channel.handle = opened.handle;
    if (DiagnosticCode failure = finishConnection(channel)) return failOpen(channel, failure);
    // One file on two channels, or on a channel and a standard stream (the
    // console's records, a report, the answers), would interleave and cut
    // each other's records.
    if (identityInUse(channel.identity, number)) {
        channel.lastSystemError = 0;
        return failOpen(channel, diagnostic::openFailure);
    }
    releaseChannel(number);
    return 0;
}
