// SPDX-License-Identifier: Apache-2.0
// The channel-failure policy: branch or report, and the channel's release or
// discard in between.
#include "channels/channel_failure.h"

#include "channels/channel_table.h"
#include "runtime/ending.h"
#include "runtime/reports.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

std::int32_t reportChannelFailure(ChannelDisposal disposal, DiagnosticCode code, Channel& channel) {
    // The name is copied before the disposal may free it.
    char name[maximumReportedName];
    std::string_view shown = channel.named ? std::string_view(channel.name) : unknownChannelName;
    std::size_t nameLength = std::min(shown.size(), sizeof name);
    std::memcpy(name, shown.data(), nameLength);
    std::int32_t number = channel.number;
    std::int32_t result = 0;
    bool reported = false;
    if (channel.errorBranch) {
        channel.lastSystemError = 0;
        result = code == diagnostic::endOfFile ? -1 : messageNumberOf(code);
    } else if (channel.endBranch && code == diagnostic::endOfFile) {
        channel.lastSystemError = 0;
        result = -1;
    } else {
        reported = true;
        if (severityOf(code) == Severity::severe) claimEnding();
        if (channel.lastSystemError != 0) {
            reportSystemError(channel.lastSystemError);
            channel.lastSystemError = 0;
        }
    }
    switch (disposal) {
    case ChannelDisposal::keep: break;
    case ChannelDisposal::release: releaseChannel(number); break;
    case ChannelDisposal::discard: discardChannel(channel); break;
    }
    if (reported) {
        issueDiagnostic(code, {number, std::string_view(name, nameLength)});
        result = messageNumberOf(code);
    }
    return result;
}

void reportFatalChannelFailure(ChannelDisposal disposal, DiagnosticCode code, Channel& channel) {
    reportChannelFailure(disposal, code, channel);
    // Reached only if the caller did give a branch: a fault of the program.
    std::abort();
}
