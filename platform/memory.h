// SPDX-License-Identifier: Apache-2.0
// The memory backend's own controls. memory.cpp implements the platform
// interface over files held in memory: a whole run can then be driven in one
// process, many times over, touching no real file (the whole-run fuzzer).
// A harness sets up the files and the standard streams before each run and
// looks at what the run left afterwards.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform {

// The world a run starts in. The current directory is memoryDirectory; it
// holds an empty subdirectory "sub". Names in files and readOnly are
// absolute; a file's directory must exist.
struct MemorySetup {
    std::string input;              // the standard input's bytes (a pipe)
    bool outputIsDiskFile = false;  // else a pipe
    std::string outputBytes;        // a disk file's old content
    std::map<std::string, std::string> files;
    std::set<std::string> readOnly;       // files that refuse to be opened for writing
    std::size_t fileSizeLimit = 1 << 20;  // a disk write past it fails, as at the file-size limit
    // The bytes a pipe or device (the standard streams and the null device
    // included) takes through one handle; a write past it fails in the same
    // way, taking nothing. So every run's work is bounded, wherever its
    // records go.
    std::size_t streamLimit = 1 << 20;
};

inline constexpr const char* memoryDirectory = "/run";

// Forgets every file and handle and starts over from setup.
void resetMemorySystem(const MemorySetup& setup);

struct MemoryFile {
    std::string bytes;
    bool written = false;  // some write reached it
    bool operator==(const MemoryFile&) const = default;
};
// Every file (not the directories), by absolute name.
std::map<std::string, MemoryFile> memoryFiles();
MemoryFile memoryStandardOutput();
std::string memoryStandardError();
// Whether standard error refused a write at its stream limit: a report
// written after that is lost.
bool memoryStandardErrorFull();
// The files opened so far, in order, by absolute name (the null device as
// nullDeviceName()), each with the mode it was opened in.
struct MemoryOpen {
    std::string name;
    bool created = false;  // the open could create it (openOrCreate)
    bool operator==(const MemoryOpen&) const = default;
};
std::vector<MemoryOpen> memoryOpens();
// Handles open besides the standard streams.
std::size_t memoryHandlesOpen();

}  // namespace platform
