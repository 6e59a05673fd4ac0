// SPDX-License-Identifier: Apache-2.0
// Record output: one write per record, in the bracket that the ending waits
// for, and the cut that the first record of a disk file makes.
#include "channels/record_output.h"

#include "runtime/write_in_flight.h"

#include <cassert>

// The record's CR LF goes into the two bytes after it: the buffer must hold them.
[[gnu::hot]] DiagnosticCode writeRecord(Channel& channel, std::size_t length) {
    assert(length + 2 <= channel.buffer.size());
    char* record = channel.buffer.data();
    record[length] = '\r';
    record[length + 1] = '\n';
    int error;
    {
        WriteInFlight inFlight(channel.diskFile);
        error = platform::writeFile(channel.handle, record, length + 2).error;
        if (error == 0 && channel.truncateAtNextWrite) {
            error = platform::cutFile(channel.handle);
            if (error == 0) channel.truncateAtNextWrite = false;
        }
    }
    if (error == 0) return 0;
    channel.lastSystemError = error;
    return diagnostic::writeError;
}
