// SPDX-License-Identifier: Apache-2.0
// Report layout on standard error, the branches of a channel failure, and the
// math-library report.
#include "runtime/reports.h"

#include "channels/channel.h"
#include "channels/channel_failure.h"
#include "runtime/catalog_text_testing.h"
#include "tests/support/child_process.h"
#include "tests/support/report_lines.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(FormatCatalogText, FillsPlaceholdersInOrder) {
    // Arguments fill the placeholders left to right. %lx prints -1 as eight hex digits, so it is
    // 32 bits wide, and "%%" reaches the output still doubled.
    EXPECT_EQ(formatCatalogText("a %d b %s c %lx d %ld%%\r\n", {-5, "x", -1, 7}), "a -5 b x c ffffffff d 7%%\r\n");
    // A placeholder with no argument left, here %s, prints nothing.
    EXPECT_EQ(formatCatalogText("unit %d, file %s", {21}), "unit 21, file ");
}

TEST(FormatCatalogText, WhatDoesNotFitTheReportsStorageIsDropped) {
    // A report is built in 2048 bytes of fixed storage, whatever a name holds.
    const std::string name(3000, 'n');
    // "file " takes 5 of the 2048 bytes, so 2043 of the 3000 n's fit and the closing "!" is lost
    // too.
    EXPECT_EQ(formatCatalogText("file %s!", {name}), "file " + std::string(2048 - 5, 'n'));
}

// Each case runs in a child because a severe report ends the process with the diagnostic's number
// as its status. The cases named as returning (error, info) come back from issueDiagnostic, and
// the child then ends with 250. Texts found in the catalog end "\r\r\n"; "Message not found" ends
// "\r\n".
TEST(IssueDiagnostic, LayoutAndExitStatus) {
    struct Case {
        const char* what;
        std::function<void()> body;
        std::string err;
        int status;
    } cases[] = {
        {"severe",
         [] {
             // The arguments fill the row's unit and file placeholders, giving "unit 21, file
             // /w/h.txt".
             issueDiagnostic(diagnostic::fileNotFound, {21, "/w/h.txt"});
         },
         "ffio: severe (29): file not found, unit 21, file /w/h.txt\r\r\n", 29},
        {"error returns", [] { issueDiagnostic(diagnostic::consoleEvent, {"control-C"}); },
         "ffio: error (200): program aborting due to control-C event\r\r\n", 250},
        // The catalog is searched for the whole code: info 9 has no row.
        {"info returns",
         [] {
             // Only the severity differs from rows that might exist, so the lookup matches
             // severity and number together.
             issueDiagnostic(makeDiagnosticCode(Severity::info, 9), {1, "x"});
         },
         "ffio: info (9): Message not found\r\n", 250},
        {"no row", [] { issueDiagnostic(makeDiagnosticCode(Severity::severe, 999), {}); },
         "ffio: severe (999): Message not found\r\n", 999 & 0xFF},
        {"negative number", [] { issueDiagnostic(makeDiagnosticCode(Severity::error, 0xFFFF), {}); },
         "ffio: error (-1): Message not found\r\n", 250},
        {"no memory",
         [] {
             issueDiagnostic(diagnostic::outOfMemory, {5, "x"});
         },
         "ffio: severe (41): insufficient virtual memory\r\r\n", 41},
    };
    for (const Case& c : cases) {
        ChildResult result = runInChild(c.body);
        EXPECT_EQ(result.err, c.err) << c.what;
        EXPECT_EQ(result.status, c.status) << c.what;
    }
}

// A set branch takes the failure silently. End of file is taken by either branch and gives -1,
// even with only errorBranch set. Other codes are taken by errorBranch and give their own number,
// 29 or 39. Either way, lastSystemError is cleared.
TEST(ReportChannelFailure, BranchesHandBackWithoutAWord) {
    struct Case {
        bool errorBranch, endBranch;
        DiagnosticCode code;
        std::int16_t result;
    } cases[] = {
        {true, false, diagnostic::fileNotFound, 29},
        {true, false, diagnostic::endOfFile, -1},
        {false, true, diagnostic::endOfFile, -1},
        {true, true, diagnostic::readError, 39},
    };
    for (const Case& c : cases) {
        ChildResult result = runInChild([&] {
            Channel channel;
            channel.number = 15;
            channel.errorBranch = c.errorBranch;
            channel.endBranch = c.endBranch;
            channel.lastSystemError = ENOENT;
            std::int16_t got = reportChannelFailure(ChannelDisposal::keep, c.code, channel);
            // The child ends with 0 only if the result and the cleared system error both match, so
            // the parent checks both through the status.
            endChild(got == c.result && channel.lastSystemError == 0 ? 0 : 1);
        });
        EXPECT_EQ(result.status, 0) << c.code;
        EXPECT_EQ(result.err, "");
    }
}

// With no branch set and a system error kept on the channel, the system's own text line is written
// before the report, and the run ends with 29.
TEST(ReportChannelFailure, SystemLineComesFirst) {
    ChildResult result = runInChild([] {
        Channel channel;
        channel.number = 21;
        channel.name = "/w/h.txt";
        channel.named = true;
        channel.lastSystemError = ENOENT;
        reportChannelFailure(ChannelDisposal::discard, diagnostic::fileNotFound, channel);
    });
    EXPECT_EQ(result.err, systemLine(ENOENT) + reportLine(29, "file not found", 21, "/w/h.txt"));
    EXPECT_EQ(result.status, 29);
}

TEST(ReportChannelFailure, ChannelWithoutNameIsUnknown) {
    ChildResult result = runInChild([] {
        Channel channel;
        channel.number = 16;
        reportChannelFailure(ChannelDisposal::release, diagnostic::writeError, channel);
    });
    // A channel never given a name is reported as "Unknown" in quotes.
    EXPECT_EQ(result.err, reportLine(38, "error during write", 16, "\"Unknown\""));
}

TEST(ReportMathError, ThreeLinesAndStatus3) {
    ChildResult result = runInChild([] { reportMathError(6201, "sqrt: DOMAIN error"); });
    // The math report is three lines, each ending "\r\r\n", the first of them empty.
    EXPECT_EQ(result.err, "\r\r\nrun-time error M6201: MATH\r\r\n- sqrt: DOMAIN error\r\r\n");
    EXPECT_EQ(result.status, 3);
}

TEST(ReportSystemError, TheSystemsOwnText) {
    ONLY_ON_POSIX("the text is the C library's, which the test reads on its own");
    ChildResult result = runInChild([] {
        reportSystemError(EIO);
        endChild(0);
    });
    EXPECT_EQ(result.err, std::string("ffio: ") + std::strerror(EIO) + "\r\r\n");
}

TEST(ReportSystemError, ANumberWithoutSystemTextGetsAPlaceholder) {
    ONLY_ON_WINDOWS("the C library has a text for every number");
    // Numbers with the customer bit set are never the system's own.
    ChildResult result = runInChild([] {
        // The bit in 0x20000001 marks a number as not the system's. The placeholder prints it in
        // decimal, 536870913.
        reportSystemError(0x20000001);
        endChild(0);
    });
    EXPECT_EQ(result.err, "ffio: FormatMessage failed for sysmem message number 536870913\r\r\n");
}

}  // namespace
