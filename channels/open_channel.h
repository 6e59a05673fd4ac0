// SPDX-License-Identifier: Apache-2.0
// Connecting a channel: opening it on a named file, device or standard
// stream, and the console channels' connection on first use.
#pragma once

#include "channels/channel.h"
#include "platform/platform.h"
#include "runtime/diagnostic_code.h"

#include <cstddef>
#include <cstdint>

using platform::OpenMode;

// Connects channel `number` to the file named by the first nameLength
// characters of nameText. Returns 0; on failure returns the diagnostic number
// when errorBranch is set (the channel stays unconnected, nothing is printed),
// and otherwise ends the run with the diagnostic. A name that was cut to fit
// the field it was typed into (nameCut) names some other file: it is refused
// as the system refuses a name too long, and nothing is opened or created.
std::int32_t openChannel(std::int32_t number, const char* nameText, std::size_t nameLength, OpenMode mode,
                         bool errorBranch, bool nameCut = false);

// The diagnostic for a system error met while opening.
DiagnosticCode diagnosticForOpenError(int error);

// Connects a channel to a standard stream, or to the console device when the
// process has none; a failure ends the run (no branch is given).
void connectStandardStream(Channel& channel, platform::StandardStream stream, bool forWriting);
