// SPDX-License-Identifier: Apache-2.0
// Report layout and the decision whether a channel failure is reported.
#include "runtime/reports.h"

#include "channels/channel_table.h"
#include "platform/platform.h"
#include "runtime/message_catalog.h"
#include "runtime/stop.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace {

// A report is built in fixed storage: it must be written when memory has run
// out (41) as well. What does not fit is dropped.
class ReportText {
public:
    void append(std::string_view text) {
        std::size_t count = std::min(text.size(), sizeof bytes_ - size_);
        std::memcpy(bytes_ + size_, text.data(), count);
        size_ += count;
    }
    void appendInteger(long long value) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        append({digits, static_cast<std::size_t>(end - digits)});
    }
    void appendHex(std::uint32_t value) {
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
        append({digits, static_cast<std::size_t>(end - digits)});
    }
    char* end() { return bytes_ + size_; }
    std::size_t room() const { return sizeof bytes_ - size_; }
    void grow(std::size_t count) { size_ += std::min(count, room()); }
    std::string_view view() const { return {bytes_, size_}; }

private:
    char bytes_[2048];
    std::size_t size_ = 0;
};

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
                kind = form.back();
                break;
            }
        }
        if (kind == 0) {
            out.append("%");
            continue;
        }
        i += length;
        if (next == arguments.end()) continue;
        const DiagnosticArgument& argument = *next++;
        if (kind == 's') {
            if (argument.isText) out.append(argument.text);
        } else if (kind == 'x') {
            out.appendHex(static_cast<std::uint32_t>(argument.number));
        } else {
            out.appendInteger(argument.number);
        }
    }
}

// Standard error is a text-mode stream: every LF gains a CR before it. One
// write for the whole report.
void writeDiagnosticStream(std::string_view text) {
    char bytes[2 * sizeof(ReportText)];
    std::size_t size = 0;
    for (char c : text) {
        if (c == '\n') bytes[size++] = '\r';
        bytes[size++] = c;
    }
    platform::Handle handle = platform::standardHandle(platform::StandardStream::error);
    if (handle != platform::invalidHandle) platform::writeFile(handle, bytes, size);
}

}  // namespace

std::string formatCatalogText(std::string_view text, std::initializer_list<DiagnosticArgument> arguments) {
    ReportText out;
    fillCatalogText(out, text, arguments);
    return std::string(out.view());
}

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
    if (severity == Severity::severe) endRun(code);
}

std::int16_t reportChannelFailure(ChannelDisposal disposal, DiagnosticCode code, Channel& channel) {
    // The name is copied before the disposal may free it.
    char name[maximumReportedName];
    std::string_view shown = channel.named ? std::string_view(channel.name) : std::string_view("\"Unknown\"");
    std::size_t nameLength = std::min(shown.size(), sizeof name);
    std::memcpy(name, shown.data(), nameLength);
    std::int32_t number = channel.number;
    std::int16_t result = 0;
    bool reported = false;
    if (channel.errorBranch) {
        channel.lastSystemError = 0;
        result = code == diagnostic::endOfFile ? -1 : messageNumberOf(code);
    } else if (channel.endBranch && code == diagnostic::endOfFile) {
        channel.lastSystemError = 0;
        result = -1;
    } else {
        reported = true;
        if (severityOf(code) == Severity::severe) claimEnding();
        if (channel.lastSystemError != 0) {
            reportSystemError(channel.lastSystemError);
            channel.lastSystemError = 0;
        }
    }
    switch (disposal) {
    case ChannelDisposal::keep: break;
    case ChannelDisposal::release: releaseChannel(number); break;
    case ChannelDisposal::discard: discardChannel(channel); break;
    }
    if (reported) {
        issueDiagnostic(code, {number, std::string_view(name, nameLength)});
        result = messageNumberOf(code);
    }
    return result;
}

void reportSystemError(int error) {
    ReportText line;
    line.append(runTimeTag);
    line.append(": ");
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

void reportMathError(int number, std::string_view text) {
    claimEnding();
    ReportText report;
    report.append("\r\nrun-time error M");
    report.appendInteger(number);
    report.append(": MATH\r\n- ");
    report.append(text);
    report.append("\r\n");
    writeDiagnosticStream(report.view());
    endRun(3);
}
