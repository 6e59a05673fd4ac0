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

// What an open asks for besides the name.
struct OpenOptions {
    OpenMode mode = OpenMode::openOrCreate;
    // A failure is handed back as its message number (the channel stays
    // unconnected, nothing is printed) instead of ending the run.
    bool errorBranch = false;
    // The name was typed longer than the field that holds it, so the field
    // names some other file: it is refused as the system refuses a name too
    // long, and nothing is opened or created.
    bool nameLongerThanField = false;
};

// Connects channel `number` to the file named by the first nameLength
// characters of nameText. Returns 0; on failure the diagnostic number when
// the options give the error branch, and otherwise ends the run with the
// diagnostic.
std::int32_t openChannel(std::int32_t number, const char* nameText, std::size_t nameLength, const OpenOptions& options);

// Connects a channel to a standard stream, or to the console device when the
// process has none; a failure ends the run, whatever branch the caller gave.
void connectStandardStream(Channel& channel, platform::StandardStream stream, bool forWriting);
