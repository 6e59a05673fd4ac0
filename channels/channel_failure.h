// SPDX-License-Identifier: Apache-2.0
// What becomes of a failed channel operation: handed back to a caller that
// gave a branch for it, or reported; and what becomes of its channel.
#pragma once

#include "channels/channel.h"
#include "runtime/diagnostic_code.h"

#include <cstdint>

// What happens to the channel of a failed operation.
enum class ChannelDisposal { keep, release, discard };

// Hands a failed channel operation to its caller's branch (-1 for an end of
// file, else the message number) or reports it, the system's reason first
// when the channel keeps one. A severe report never returns.
std::int32_t reportChannelFailure(ChannelDisposal disposal, DiagnosticCode code, Channel& channel);

// The same for a failure whose caller gave no branch for it: the report
// ends the run.
[[noreturn]] void reportFatalChannelFailure(ChannelDisposal disposal, DiagnosticCode code, Channel& channel);
