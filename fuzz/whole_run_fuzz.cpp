// SPDX-License-Identifier: Apache-2.0
// The whole program in one process: the fuzzer's bytes are the console
// answers, the data file and a fault plan, and the run goes over the memory
// backend of the platform layer (no real file is touched, whatever names the
// answers give). Every run must end through one of its ways out with the
// status its report gives, leave every file it wrote as whole records of at
// most 80 characters and CR LF, close every file, and after a normal stop the
// histogram must hold its two heading records and one record per bin. The
// same input run again must give the same bytes.
//
// Input: byte 0 is the plan, byte 1 the number of the call that fails (0:
// none), byte 2 how many bytes of a failing write get through first; then
// the answers, two NUL bytes, and the data file "d.txt" in the current
// directory.
//   plan bits 0-2: the failing operation: 1 read, 2 write, 3 write taken in
//                  part, 4 cut, 5 close, 6 query of a handle; else none
//   plan bit 3:    standard output is a disk file holding older, longer lines
//   plan bit 4:    "h.txt" exists already, holding older, longer lines
//   plan bit 5:    "h.txt" is read-only
#include "binning/run_driver.h"
#include "channels/channel_table_reset.h"
#include "fuzz/fuzz_support.h"
#include "platform/memory.h"
#include "platform/seams.h"
#include "runtime/diagnostic_code.h"
#include "runtime/ending.h"
#include "runtime/ending_reset.h"
#include "runtime/start_up.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using platform::FaultOperation;

struct Input {
    std::uint8_t plan = 0;
    int failingCall = 0;
    std::size_t transferred = 0;
    std::string answers, data;
};

struct Outcome {
    std::uint32_t status = 0;
    bool reportLost = false;  // standard error refused the report
    platform::MemoryFile out;
    std::string err;
    std::map<std::string, platform::MemoryFile> files;
    std::vector<platform::MemoryOpen> opens;
    std::size_t handlesOpen = 0;
};

bool operator==(const Outcome& a, const Outcome& b) {
    return a.status == b.status && a.reportLost == b.reportLost && a.out == b.out && a.err == b.err &&
           a.files == b.files && a.opens == b.opens && a.handlesOpen == b.handlesOpen;
}

const std::string here = std::string(platform::memoryDirectory) + "/";
const std::string dataName = here + "d.txt";
const std::string histogramName = here + "h.txt";

std::string olderLines() {
    std::string lines;
    for (int i = 0; i < 30; ++i) lines += "an older line, longer than any record the run writes to this file\n";
    return lines;
}

platform::MemorySetup setupFor(const Input& input) {
    platform::MemorySetup setup;
    setup.input = input.answers;
    setup.outputIsDiskFile = (input.plan & 0x08) != 0;
    if (setup.outputIsDiskFile) setup.outputBytes = olderLines();
    setup.files[dataName] = input.data;
    if (input.plan & 0x30) setup.files[histogramName] = olderLines();
    if (input.plan & 0x20) setup.readOnly.insert(histogramName);
    // A mesh of millions of bins meets the file-size limit instead of taking
    // minutes: some 400 records. A pipe or device meets the stream limit in
    // the same way (a histogram sent to the null device, or to a standard
    // stream): some 6000 records, far more than any dialogue takes.
    setup.fileSizeLimit = 16 * 1024;
    setup.streamLimit = 256 * 1024;
    return setup;
}

// Which handle the planned failure hit: the calls of its operation, counted.
FaultOperation plannedOperation;
int plannedCall = 0, callsSeen = 0;
platform::Handle failedHandle = platform::invalidHandle;

void watchCall(FaultOperation operation, platform::Handle handle) {
    if (operation == plannedOperation && ++callsSeen == plannedCall) failedHandle = handle;
}

Outcome runOnce(const Input& input) {
    platform::clearFaults();
    resetChannelTable();
    resetEnding();
    platform::resetMemorySystem(setupFor(input));
    platform::setExitHook(throwRunEnded);
    if (input.failingCall > 0) {
        switch (input.plan & 7) {
        case 1: platform::injectFault(FaultOperation::read, input.failingCall, EIO); break;
        case 2: platform::injectFault(FaultOperation::write, input.failingCall, EIO); break;
        case 3: platform::injectFault(FaultOperation::write, input.failingCall, ENOSPC, input.transferred); break;
        case 4: platform::injectFault(FaultOperation::cut, input.failingCall, EIO); break;
        case 5: platform::injectFault(FaultOperation::close, input.failingCall, EIO); break;
        case 6: platform::injectFault(FaultOperation::describe, input.failingCall, EIO); break;
        default: break;
        }
    }
    plannedOperation = (input.plan & 7) == 2 || (input.plan & 7) == 3 ? FaultOperation::write : FaultOperation::count_;
    plannedCall = input.failingCall;
    callsSeen = 0;
    failedHandle = platform::invalidHandle;
    platform::observeCalls(watchCall);
    Outcome outcome;
    try {
        run();
    } catch (const RunEnded& end) {
        outcome.status = end.status;
    }
    platform::clearFaults();
    platform::observeCalls(nullptr);
    // A report is lost when standard error refused it: the planned failure
    // hit it, or a histogram sent there met its stream limit.
    outcome.reportLost = failedHandle == platform::standardHandle(platform::StandardStream::error) ||
                         platform::memoryStandardErrorFull();
    outcome.out = platform::memoryStandardOutput();
    outcome.err = platform::memoryStandardError();
    outcome.files = platform::memoryFiles();
    outcome.opens = platform::memoryOpens();
    outcome.handlesOpen = platform::memoryHandlesOpen();
    return outcome;
}

// Whole records: each at most 80 characters followed by CR LF. (A record may
// hold a CR of its own, from a quoted name; never a LF.)
bool wholeRecords(std::string_view bytes) {
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos || end == 0 || bytes[end - 1] != '\r' || end - 1 > 80) return false;
        bytes.remove_prefix(end + 1);
    }
    return true;
}

std::size_t recordCount(std::string_view bytes) {
    std::size_t count = 0;
    for (char c : bytes) count += c == '\n';
    return count;
}

// The last line of a report stream, its line end included.
std::string_view lastLine(std::string_view text) {
    if (text.size() < 2) return text;
    std::size_t start = text.rfind('\n', text.size() - 2);
    return start == std::string_view::npos ? text : text.substr(start + 1);
}

// The bin count the console showed; false when it was not shown.
bool shownBinCount(const std::string& out, long& bins) {
    const std::string label = "  N. di intervalli: ";
    std::size_t at = out.rfind(label);
    if (at == std::string::npos) return false;
    bins = std::strtol(out.c_str() + at + label.size(), nullptr, 10);
    return true;
}

bool missingDataFileMessage(const Outcome& outcome) {
    return outcome.out.bytes.ends_with(" Non esiste, 99 per uscire\r\n");
}

// A finding, with what the run left, for the one who reads the crash.
[[noreturn]] void fail(const Outcome& outcome, const char* rule) {
    std::fprintf(stderr, "broken: %s\nstatus %u (message %d)\n--- standard output\n%s\n--- standard error\n%s\n", rule,
                 outcome.status, messageNumberOf(outcome.status), outcome.out.bytes.c_str(), outcome.err.c_str());
    for (const auto& [name, file] : outcome.files)
        std::fprintf(stderr, "--- %s%s\n%s\n", name.c_str(), file.written ? " (written)" : "", file.bytes.c_str());
    finding();
}

void checkEnding(const Outcome& outcome) {
    std::uint32_t status = outcome.status;
    std::string_view err = outcome.err;
    if (status == 0) {
        // The normal stop; a histogram named after standard error may have
        // written its records there, never a report.
        if (!outcome.out.bytes.ends_with(" OK, 99 per uscire\r\n"))
            fail(outcome, "a normal stop after the closing prompt");
        if (err.find("ffio: ") != std::string_view::npos || err.find("run-time error") != std::string_view::npos)
            fail(outcome, "no report after a normal stop");
        return;
    }
    // A report that standard error refused is lost; the status stays.
    if (outcome.reportLost) return;
    if (status == 3) {
        if (!err.ends_with("\r\r\nrun-time error M6201: MATH\r\r\n- sqrt: DOMAIN error\r\r\n"))
            fail(outcome, "the square-root report with status 3");
        return;
    }
    if (severityOf(status) != Severity::severe || (status & 0x3FFF0000) != 0)
        fail(outcome, "a status that is no way out");
    int number = messageNumberOf(status);
    if (err.empty()) {
        // The data file's open failed into its branch: the run's own message.
        if (!statusIn(status, {29, 9, 30, 42, 43, 41}) || !missingDataFileMessage(outcome))
            fail(outcome, "the data file's own message with its status");
        return;
    }
    std::string opening = "ffio: severe (" + std::to_string(number) + "): ";
    std::string_view report = lastLine(err);
    if (!report.starts_with(opening) || !report.ends_with("\r\r\n"))
        fail(outcome, "the report of the status's message");
    // At most one system-error line comes before it, and only with a
    // system's failure.
    std::string_view before = lastLine(err.substr(0, err.size() - report.size()));
    // A close refused while the channels are closed after another report
    // adds its own report (28) after that one.
    if (number != 28 && (before.starts_with("ffio: severe") || before.starts_with("ffio: error")))
        fail(outcome, "one report, after at most one system line");
}

void checkFiles(const Input& input, const Outcome& outcome) {
    const bool cutFails = (input.plan & 7) == 4 && input.failingCall > 0;
    // A write refused after part of its bytes is cut back to where it began:
    // the first record's leaves a file that held older lines shorter.
    const bool partWritten = (input.plan & 7) == 3 && input.failingCall > 0 && input.transferred > 0;
    platform::MemorySetup setup = setupFor(input);
    for (const auto& [name, file] : outcome.files) {
        auto before = setup.files.find(name);
        const std::string old = before == setup.files.end() ? std::string() : before->second;
        if (!file.written) {
            // Opened and never written: left byte for byte as it was.
            if (file.bytes != old && !(partWritten && old.starts_with(file.bytes)))
                fail(outcome, "a file opened and never written is unchanged");
            continue;
        }
        // A failed cut leaves the older bytes after the first record.
        if (cutFails && !old.empty()) continue;
        if (!wholeRecords(file.bytes)) fail(outcome, "a written file holds whole records");
    }
    if (outcome.out.written && !(cutFails && setup.outputIsDiskFile) && !wholeRecords(outcome.out.bytes))
        fail(outcome, "standard output holds whole records");
    if (!outcome.out.written && outcome.out.bytes != setup.outputBytes &&
        !(partWritten && setup.outputBytes.starts_with(outcome.out.bytes)))
        fail(outcome, "standard output never written is unchanged");
    // Every file is closed at the end, unless a close was refused: that
    // handle stays (and so do the ones the closing did not visit after it).
    const bool closeFails = (input.plan & 7) == 5 && input.failingCall > 0;
    if (outcome.handlesOpen != 0 && !closeFails) fail(outcome, "every file closed at the end");
}

// After a normal stop, the histogram file (the first opened, created if
// missing) holds the two heading records and one record per bin.
void checkHistogram(const Outcome& outcome) {
    if (outcome.status != 0 || outcome.opens.empty() || !outcome.opens.front().created) return;
    const std::string& name = outcome.opens.front().name;
    auto file = outcome.files.find(name);
    if (file == outcome.files.end()) return;  // the null device
    long bins = 0;
    if (!shownBinCount(outcome.out.bytes, bins)) fail(outcome, "the bin count shown after a normal stop");
    const std::string& bytes = file->second.bytes;
    const std::string heading = " # talvo dei dati\r\n  # <y>                           N_y\r\n";
    if (!bytes.starts_with(heading)) fail(outcome, "the histogram's heading records");
    // A mesh with no bins (a count of zero or less) writes the headings only.
    if (recordCount(bytes) != 2 + static_cast<std::size_t>(std::max(bins, 0L)))
        fail(outcome, "one histogram record per bin");
}

bool parse(const std::uint8_t* data, std::size_t size, Input& input) {
    if (size < 3) return false;
    input.plan = data[0];
    input.failingCall = data[1];
    input.transferred = data[2];
    std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    std::size_t split = rest.find(std::string_view("\0\0", 2));
    input.answers = std::string(rest.substr(0, split));
    if (split != std::string_view::npos) input.data = std::string(rest.substr(split + 2));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input;
    if (!parse(data, size, input)) return 0;
    Outcome first = runOnce(input);
    checkEnding(first);
    checkFiles(input, first);
    checkHistogram(first);
    if (!(runOnce(input) == first)) fail(first, "the same input gave other bytes the second time");
    return 0;
}
