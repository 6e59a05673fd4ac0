// SPDX-License-Identifier: Apache-2.0
// Record input: records located in place in a channel's buffer, and the
// whole-line read into a field of fixed length.
#pragma once

#include "channels/channel.h"
#include "runtime/diagnostic_code.h"

#include <cstddef>
#include <cstdint>

// The largest buffer a channel may grow to; a longer line is "too long".
inline constexpr std::size_t maximumBufferSize = std::size_t{1} << 28;

// Locates the next record of the channel between recordStart and recordEnd
// (its LF and one CR before it excluded). A record ends at a line feed or at
// the end of the input, so an unterminated last line is a record too, and the
// read after it is the end of the file. Returns 0, or the failure: endOfFile
// (no more bytes, or a lone Ctrl-Z record), recordTooLong (the buffer cannot
// grow to hold the line), readError (lastSystemError keeps the system's code).
DiagnosticCode readRecord(Channel& channel);

// What a record holds past the field that readLine filled, taken while the
// channel is held: the channel's buffer is not the caller's once it is
// released.
struct PastField {
    bool onlyBlanks = true;  // nothing past the field but spaces and tabs (or nothing at all)
    char first = ' ';        // the first character past the field, if any
};

// Reads the next record of channel `number` into field: its first `length`
// characters, or all of a shorter record (the rest of a longer record is
// skipped). Returns how many characters it placed; the field past them is
// the caller's, left as it was: a record shorter than the field reads as if
// blanks filled the rest. Returns -1 at end of file when endBranch is set;
// any other failure ends the run. When pastField is given, it tells what the
// record holds past the field.
std::int32_t readLine(std::int32_t number, char* field, std::size_t length, bool endBranch,
                      PastField* pastField = nullptr);

// Ends the run with the report of a line of channel `number` that cannot be
// read whole: "input record too long".
[[noreturn]] void reportLineTooLong(std::int32_t number);
