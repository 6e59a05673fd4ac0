// SPDX-License-Identifier: Apache-2.0
// Reports on standard error: the catalog-form report, the system-error line and
// the math-library report. Standard error is written in text mode (LF -> CR LF),
// one write per report. Reports are built in fixed storage, so they are
// written when memory has run out as well.
#pragma once

#include "runtime/diagnostic_code.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The run-time tag that opens every catalog-form report and system-error line.
inline constexpr std::string_view runTimeTag = "ffio";

// The most of a channel's name that a report shows (names are at most 256
// characters).
inline constexpr std::size_t maximumReportedName = 512;

// One argument of a report: a 32-bit integer or a text.
struct DiagnosticArgument {
    DiagnosticArgument(std::int32_t value) : number(value) {}
    DiagnosticArgument(std::string_view value) : isText(true), text(value) {}
    DiagnosticArgument(const char* value) : isText(true), text(value) {}
    DiagnosticArgument(const std::string& value) : isText(true), text(value) {}
    bool isText = false;
    std::int32_t number = 0;
    std::string_view text;
};

// Writes one catalog-form report. Returns for info and error codes; a severe
// code closes the channels and ends the process.
void issueDiagnostic(DiagnosticCode code, std::initializer_list<DiagnosticArgument> arguments);

// Writes the system-error line: the tag and the system's text for error.
void reportSystemError(int error);

// Writes the three-line math-library report and ends the run with status 3.
[[noreturn]] void reportMathError(int number, std::string_view text);
