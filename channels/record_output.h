// SPDX-License-Identifier: Apache-2.0
// Record output: handing one finished record of a channel to the system, the
// write side beside record input's readRecord.
#pragma once

#include "channels/channel.h"
#include "runtime/diagnostic_code.h"

#include <cstddef>

// Hands the record held in the first length bytes of the channel's buffer to
// the system with its CR LF, in one write; the buffer must have room for the
// two. The first record written to a disk file cuts the file right after
// itself, so an old file's content is replaced. A record reaches a file whole
// or not at all: the end of the run waits for it while it is in flight, and a
// disk file that refuses part of it is cut back. Returns 0, or writeError
// with lastSystemError keeping the system's code (for the write or the cut).
DiagnosticCode writeRecord(Channel& channel, std::size_t length);
