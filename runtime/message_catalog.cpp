// SPDX-License-Identifier: Apache-2.0
// The rows of the message catalog that this program can reach.
#include "runtime/message_catalog.h"

#include <algorithm>

namespace {

// Each row pairs a whole 32-bit code, severity bits included, with its template, so a number
// looked up under another severity finds no row.
struct CatalogRow {
    DiagnosticCode code;
    std::string_view text;
};

// Every code appears once here; the consoleEvent row's %s takes the event's name, and
// outOfMemory's text has no placeholder because it is written when no channel is involved.
constexpr CatalogRow rows[] = {
    {diagnostic::permissionDenied, "permission to access file denied, unit %d, file %s\r\n"},
    {diagnostic::recordTooLong, "input record too long, unit %d, file %s\r\n"},
    {diagnostic::endOfFile, "end-of-file during read, unit %d, file %s\r\n"},
    {diagnostic::closeError, "CLOSE error, unit %d, file %s\r\n"},
    {diagnostic::fileNotFound, "file not found, unit %d, file %s\r\n"},
    {diagnostic::openFailure, "open failure, unit %d, file %s\r\n"},
    {diagnostic::writeError, "error during write, unit %d, file %s\r\n"},
    {diagnostic::readError, "error during read, unit %d, file %s\r\n"},
    {diagnostic::recursiveOperation, "recursive I/O operation, unit %d, file %s\r\n"},
    {diagnostic::outOfMemory, "insufficient virtual memory\r\n"},
    {diagnostic::noSuchDevice, "no such device, unit %d, file %s\r\n"},
    {diagnostic::badFileName, "file name specification error, unit %d, file %s\r\n"},
    {diagnostic::writeToReadOnly, "write to READONLY file, unit %d, file %s\r\n"},
    {diagnostic::syntaxError, "list-directed I/O syntax error, unit %d, file %s\r\n"},
    {diagnostic::conversionError, "input conversion error, unit %d, file %s\r\n"},
    {diagnostic::consoleEvent, "program aborting due to %s event\r\n"},
};

// Checked at compile time: a row whose text lacks the closing CR LF stops the build.
static_assert(std::ranges::all_of(rows, [](const CatalogRow& row) { return row.text.ends_with("\r\n"); }),
              "every text carries its own CR LF");

}  // namespace

// A linear scan of the few rows; an empty view means no row, which issueDiagnostic prints as
// "Message not found".
std::string_view catalogText(DiagnosticCode code) {
    for (const CatalogRow& row : rows)
        if (row.code == code) return row.text;
    return {};
}
