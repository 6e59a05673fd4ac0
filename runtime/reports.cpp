// SPDX-License-Identifier: Apache-2.0
// The layout of each report and its one write to standard error.
#include "runtime/reports.h"

#include "platform/platform.h"
#include "runtime/ending.h"
#include "runtime/message_catalog.h"
#include "runtime/report_text.h"

// Copies the template one character at a time; each recognised placeholder takes the next argument
// in order, so "unit %d, file %s" with {7, "a.txt"} gives "unit 7, file a.txt".
void fillCatalogText(ReportText& out, std::string_view text, std::initializer_list<DiagnosticArgument> arguments) {
    const DiagnosticArgument* next = arguments.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.append(text.substr(i, 1));
            continue;
        }
        std::string_view rest = text.substr(i + 1);
        std::size_t length = 0;
        char kind = 0;
        for (std::string_view form : {"ld", "lx", "d", "i", "s"}) {
            if (rest.starts_with(form)) {
                length = form.size();
                // The form's last letter picks the branch: ld, d and i print signed, lx prints
                // hexadecimal.
                kind = form.back();
                break;
            }
        }
        // An unknown form keeps its '%' and the next character is copied on the next pass, so "%%"
        // comes out as "%%".
        if (kind == 0) {
            out.append("%");
            continue;
        }
        i += length;
        // A placeholder with no argument left still has its letters skipped.
        if (next == arguments.end()) continue;
        const DiagnosticArgument& argument = *next++;
        // A kind that does not match the argument prints nothing for %s, or the default 0 for %d.
        if (kind == 's') {
            if (argument.isText) out.append(argument.text);
        } else if (kind == 'x') {
            // A negative number shows as its 32-bit pattern: -1 gives ffffffff.
            out.appendHex(static_cast<std::uint32_t>(argument.number));
        } else {
            out.appendInteger(argument.number);
        }
    }
}

namespace {

// Standard error is a text-mode stream: every LF gains a CR before it. One
// write for the whole report.
void writeDiagnosticStream(std::string_view text) {
    // Twice the report's storage holds the worst case, a text made only of LFs.
    char bytes[2 * sizeof(ReportText)];
    std::size_t size = 0;
    for (char c : text) {
        if (c == '\n') bytes[size++] = '\r';
        bytes[size++] = c;
    }
    platform::Handle handle = platform::standardHandle(platform::StandardStream::error);
    // With no standard error the report is dropped.
    if (handle != platform::invalidHandle) platform::writeFile(handle, bytes, size);
}

}  // namespace

// A severe code claims the ending before anything is written, so a thread that loses the claim
// parks without a report; the code itself becomes the exit status, 0xC000001D for fileNotFound.
void issueDiagnostic(DiagnosticCode code, std::initializer_list<DiagnosticArgument> arguments) {
    Severity severity = severityOf(code);
    if (severity == Severity::severe) claimEnding();
    std::string_view text = catalogText(code);
    ReportText report;
    report.append(runTimeTag);
    report.append(": ");
    report.append(severity == Severity::info ? "info" : severity == Severity::error ? "error" : "severe");
    report.append(" (");
    report.appendInteger(messageNumberOf(code));
    report.append("): ");
    if (text.empty())
        report.append("Message not found\n");
    else
        fillCatalogText(report, text, arguments);
    writeDiagnosticStream(report.view());
    if (severity == Severity::severe) endRunAfterReport(code);
}

void reportSystemError(int error) {
    ReportText line;
    line.append(runTimeTag);
    line.append(": ");
    // The system's text is written straight into the free storage after the tag and only counted
    // by grow; a length of 0, from a failure or fewer than 3 bytes of room, gives the fallback
    // line.
    std::size_t length = platform::errorText(error, line.end(), line.room());
    if (length > 0) {
        line.grow(length);
    } else {
        line.append("FormatMessage failed for sysmem message number ");
        line.appendInteger(error);
        line.append("\r\n");
    }
    writeDiagnosticStream(line.view());
}

// Claims the ending first, carries no tag, and always exits with status 3.
void reportMathError(int number, std::string_view text) {
    claimEnding();
    ReportText report;
    report.append("\r\nrun-time error M");
    report.appendInteger(number);
    report.append(": MATH\r\n- ");
    report.append(text);
    report.append("\r\n");
    writeDiagnosticStream(report.view());
    endRunAfterReport(3);
}
