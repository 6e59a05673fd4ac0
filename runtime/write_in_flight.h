// SPDX-License-Identifier: Apache-2.0
// The bracket around one record handed to the system, through which the
// ending never cuts a record in flight: it waits for a write to a disk file
// that has begun, and once it is claimed no write of another thread begins.
#pragma once

// Brackets one record handed to the system (with the cut that may follow
// it). A write that finds the ending claimed by another thread does not
// begin: the thread parks for good. A write to a disk file is waited for by
// the ending; a pipe takes a record whole or not at all, and a device keeps
// nothing, so their writes are not.
class WriteInFlight {
public:
    explicit WriteInFlight(bool diskFile);
    ~WriteInFlight();
    WriteInFlight(const WriteInFlight&) = delete;
    WriteInFlight& operator=(const WriteInFlight&) = delete;

private:
    bool counted_;
};
