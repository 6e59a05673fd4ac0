// SPDX-License-Identifier: Apache-2.0
// openChannel: name preparation, the refusal of a name cut to fit its field,
// the open with its read-only fallback, the check that no other channel and
// no standard stream holds the same file, and the failure mapping.
#include "channels/open_channel.h"

#include "channels/channel_failure.h"
#include "channels/channel_table.h"
#include "channels/file_name.h"

#include <new>

namespace {

std::int32_t failOpen(Channel& channel, DiagnosticCode code) {
    return reportChannelFailure(ChannelDisposal::discard, code, channel);
}

}  // namespace

DiagnosticCode diagnosticForOpenError(int error) {
    switch (platform::classifyOpenError(error)) {
    case platform::OpenFailure::notFound: return diagnostic::fileNotFound;
    case platform::OpenFailure::accessDenied: return diagnostic::permissionDenied;
    case platform::OpenFailure::noDevice: return diagnostic::noSuchDevice;
    case platform::OpenFailure::badName: return diagnostic::badFileName;
    default: return diagnostic::openFailure;
    }
}

std::int32_t openChannel(std::int32_t number, const char* nameText, std::size_t nameLength, OpenMode mode,
                         bool errorBranch, bool nameCut) {
    Channel& channel = channelFor(number, false);
    channel.errorBranch = errorBranch;
    channel.endBranch = false;
    PreparedName prepared;
    try {
        prepared = prepareFileName(nameText, nameLength);
        channel.name = prepared.name;
    } catch (const std::bad_alloc&) {
        return failOpen(channel, diagnostic::outOfMemory);
    }
    channel.named = true;
    if (nameCut) {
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
