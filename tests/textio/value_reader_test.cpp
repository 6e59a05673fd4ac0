// SPDX-License-Identifier: Apache-2.0
// The free-format value reader: data lines parsed in memory and console
// answers read from standard input, with the failures that end the run.
#include "textio/value_reader.h"

#include "tests/support/child_process.h"
#include "tests/support/report_lines.h"
#include "tests/support/system.h"
#include "tests/support/test_seed.h"
#include "textio/number_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double untouched = 99.0;

// The values `requests` double requests deliver from line: "_" for a request
// that left its variable alone, "EOF" where the line ran out of values.
std::string parseLine(const std::string& line, int requests) {
    beginTextParse(line.data(), line.size());
    std::string shown;
    for (int i = 0; i < requests; ++i) {
        double value = untouched;
        if (!shown.empty()) shown += ' ';
        if (parseValue(realTarget(value)) == ParseResult::endOfFile) return shown + "EOF";
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        shown += value == untouched ? "_" : text;
    }
    return shown;
}

// What the request after `skipped` skipped values delivers from line, shown as
// parseLine shows it.
std::string skipThenParse(const std::string& line, int skipped) {
    beginTextParse(line.data(), line.size());
    std::int64_t taken = 0;
    if (skipValues(skipped, taken) == ParseResult::endOfFile) return "EOF";
    double value = untouched;
    if (parseValue(realTarget(value)) == ParseResult::endOfFile) return "EOF";
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return value == untouched ? "_" : text;
}

// Every line is read field by field, and each of its fields again after
// skipping those before it, which passes over repeats in one step: both ways
// must deliver the same.
TEST(TextParse, SeparatorsNullsRepeatsAndSlash) {
    struct Case {
        const char* line;
        int requests;
        const char* values;
    } cases[] = {
        {"1 2 3 4", 4, "1 2 3 4"},
        {"1,2,3,4", 4, "1 2 3 4"},
        {"1 , 2 ,3, 4", 4, "1 2 3 4"},
        {"1\t2", 2, "1 2"},
        {"1,,3,4", 4, "1 _ 3 4"},
        {",2,3,4", 4, "_ 2 3 4"},
        {"1, ,3", 3, "1 _ 3"},
        {"4,,6", 3, "4 _ 6"},
        {"1 2 / 9", 4, "1 2 _ _"},
        {"1 2", 3, "1 2 EOF"},
        {"1,2,", 3, "1 2 EOF"},
        {"1,2,,", 4, "1 2 _ EOF"},
        {"3*1.5 9", 4, "1.5 1.5 1.5 9"},
        {"3*7 5", 5, "7 7 7 5 EOF"},  // repeats passed over are used up
        {"2*5,7", 3, "5 5 7"},        // a comma after a repeated value separates
        {"2*5 ,7", 3, "5 5 7"},
        {"2* 9", 3, "_ _ 9"},
        {"2*,5", 3, "_ _ 5"},
        {"2*/ 5", 3, "_ _ _"},
        // A logical word may end in an asterisk too: the comma right after it
        // is a null value, as after a repeat count's asterisk.
        {"T*,5,7", 3, "-1 _ 5"},
        {"0*5", 2, "5 EOF"},
        {"-1*5 6", 2, "5 6"},
        {"", 1, "EOF"},
        {"      ", 1, "EOF"},
        {"- . E", 3, "0 0 0"},
        {"T Temp F Flux .TRUE. .f", 6, "-1 -1 0 0 -1 0"},
        {"(1.5,2.5) 7", 2, "1.5 7"},
        {"(1.5 ,-2E) 7", 2, "1.5 7"},
        {"(1.5,+2.) (3,4d05) (5,6.e)", 3, "1.5 3 5"},
        {"1.0+2 2D3", 2, "100 2000"},
        {"1,5 7", 3, "1 5 7"},
        // After a null, a comma looks back over tabs as over spaces.
        {"1,,\t,7", 4, "1 _ _ 7"},
        {"1,, \t,7", 4, "1 _ _ 7"},
        {"1,,\t ,7", 4, "1 _ _ 7"},
        {"1,,\t,", 4, "1 _ _ EOF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseLine(c.line, c.requests), c.values) << c.line;
        std::istringstream fields(c.values);
        std::string field;
        for (int skipped = 0; fields >> field; ++skipped)
            EXPECT_EQ(skipThenParse(c.line, skipped), field) << c.line << ", after skipping " << skipped;
    }
}

TEST(TextParse, CallerBufferMayChangeDuringTheParse) {
    char line[] = "1 2";
    beginTextParse(line, sizeof line - 1);
    std::memcpy(line, "7 8", 3);
    double first = 0, second = 0;
    parseValue(realTarget(first));
    parseValue(realTarget(second));
    EXPECT_EQ(first, 1.0);
    EXPECT_EQ(second, 2.0);
}

// The value one request takes from line.
double firstValue(const std::string& line) {
    beginTextParse(line.data(), line.size());
    double value = untouched;
    EXPECT_EQ(parseValue(realTarget(value)), ParseResult::delivered) << line;
    return value;
}

// A number with no exponent and at most 19 digits whose integer is an exact
// double is taken in one division; every other number the long way. Both must
// give the text's value: the rows sit on the borders between the two.
TEST(TextParse, CommonNumbersAndTheirBorders) {
    struct Case {
        const char* line;
        double value;
    } cases[] = {
        {"0.1", 0.1},
        {"-2.5 7", -2.5},
        {"+.5,", 0.5},
        {"123.", 123.0},
        {"-0", 0.0},  // no digit but zeros: plus zero
        {"-0.000", 0.0},
        {"9007199254740992", 9007199254740992.0},  // 2^53, exact
        {"9007199254740993", 9007199254740992.0},  // past 2^53: to even
        {"9007199254740995", 9007199254740996.0},
        {"1234567890123456789", 1234567890123456768.0},
        {"12345678901234567890", 12345678901234567168.0},  // 20 digits
        {"0.0000000000000000000001", 1e-22},               // 22 after the point
        {"0.00000000000000000000001", 1e-23},
        {"1.5e0", 1.5},
        {"15E-1)", 1.5},
        {"1.5+1/", 15.0},
    };
    for (const Case& c : cases) {
        double value = firstValue(c.line);
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.line;
    }
}

TEST(TextParse, RandomPlainNumbersReadAsTheirTextConverts) {
    const std::uint64_t seed = TALVO_TEST_SEED(23);
    std::mt19937_64 random(seed);
    for (int i = 0; i < 3000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        int whole = static_cast<int>(random() % 12), fraction = static_cast<int>(random() % 24);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
        if (fraction > 0 || whole == 0) text += '.';
        for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
        if (text == "." || text == "-.") text += '5';
        DoubleConversion expected = parseDoubleText(text.data(), text.size());
        ASSERT_EQ(expected.status, ConversionStatus::success) << text;
        double value = firstValue(text + " 1");
        EXPECT_EQ(std::memcmp(&value, &expected.value, sizeof value), 0) << text << " (seed " << seed << ")";
    }
}

std::string internalReport(int number, const char* text) {
    return reportLine(number, text, -5, "Internal List-Directed Read");
}

TEST(TextParse, BadFieldsEndTheRunNamingTheInternalRead) {
    const std::string syntax = internalReport(59, "list-directed I/O syntax error");
    const std::string conversion = internalReport(64, "input conversion error");
    struct Case {
        const char* line;
        const std::string& report;
        int status;
    } cases[] = {
        // A table laid out by hand, kept from the formatter.
        // clang-format off
        {"x1", syntax, 59},         {"1.5abc", syntax, 59},     {"1.2.3", syntax, 59},
        {"1E5E", syntax, 59},       {"(1.5, 2.5)", syntax, 59}, {"(1.5,2.5", syntax, 59},
        {"(", syntax, 59},          {")", syntax, 59},          {"((1,2)", syntax, 59},
        {"*5", syntax, 59},         {"1\r", syntax, 59},        {"'abc", syntax, 59},
        {"value", syntax, 59},      {"  #", syntax, 59},        {"(T,1)", syntax, 59},
        {"'12'", conversion, 64},   {"1E999", conversion, 64},  {"99999999999*5", conversion, 64},
        {"3*'a'", conversion, 64},  {"1+2+3", conversion, 64},
        // The second number of a pair: a digit first, no sign in its exponent.
        {"(1.5,.5)", syntax, 59},   {"(1.5,+)", syntax, 59},    {"(1.5,2E+3)", syntax, 59},
        {"(1.5,2+3)", syntax, 59},  {"(1.5,2E0-3)", syntax, 59}, {"(1.5,2.5.1)", syntax, 59},
    };
    // clang-format on
    for (const Case& c : cases) {
        ChildResult result = runInChild([&] { parseLine(c.line, 3); });
        EXPECT_EQ(result.err, c.report) << c.line;
        EXPECT_EQ(result.status, c.status) << c.line;
    }
}

TEST(TextParse, RandomBytesEndInAValueTheEndOrAReport) {
    // Every outcome is a delivered value, the end of the record, or a report
    // with status 59 or 64; nothing crashes or reads outside the line.
    const std::uint64_t seed = TALVO_TEST_SEED(17);
    std::mt19937_64 random(seed);
    const char alphabet[] = "0123456789+-.,/*()'\" \tTFEDQxz#\r";
    for (int i = 0; i < 300; ++i) {
        std::string line(random() % 60, ' ');
        for (char& c : line) c = alphabet[random() % (sizeof alphabet - 1)];
        if (i % 50 == 0) line += std::string(2000 + random() % 200, '7');
        if (i % 7 == 0) line[random() % (line.size() + 1) % std::max<std::size_t>(line.size(), 1)] = '\0';
        ChildResult result = runInChild([&] {
            parseLine(line, 40);
            endChild(0);
        });
        EXPECT_TRUE(result.status == 0 || result.status == 59 || result.status == 64)
            << "status " << result.status << " signal " << result.signal << " for [" << line << "]";
    }
}

// Console requests: each line of the output names what one request stored.
std::string answer(const std::string& input, const std::vector<TargetKind>& kinds, ChildResult* failed = nullptr) {
    ChildResult result = runInChild(
        [&] {
            for (TargetKind kind : kinds) {
                char text[80];
                std::memset(text, 'Z', sizeof text);
                std::int32_t integer = 12345;
                double real = untouched;
                if (kind == TargetKind::text) readValue(5, textTarget(text, sizeof text));
                if (kind == TargetKind::integer) readValue(5, integerTarget(integer));
                if (kind == TargetKind::real) readValue(5, realTarget(real));
                if (kind == TargetKind::text) {
                    std::string shown(text, sizeof text);
                    shown.erase(shown.find_last_not_of(' ') + 1);
                    writeStandardOutput("[" + shown + "]\n");
                }
                if (kind == TargetKind::integer) writeStandardOutput(std::to_string(integer) + "\n");
                if (kind == TargetKind::real) {
                    char shown[32];
                    std::snprintf(shown, sizeof shown, "%g\n", real);
                    writeStandardOutput(shown);
                }
            }
            endChild(0);
        },
        input);
    if (failed) *failed = result;
    return result.out;
}

TEST(ConsoleAnswer, TextFields) {
    const std::string zs(80, 'Z');
    struct Case {
        std::string input;
        std::string stored;
    } cases[] = {
        {"my file.dat\n", "[my]\n"},
        {"'my file.dat'\n", "[my file.dat]\n"},
        {"C:/data/x.dat\n", "[C:/data/x.dat]\n"},
        {"/tmp/data.txt\n", "[/tmp/data.txt]\n"},
        {"results/hist.txt,other\n", "[results/hist.txt]\n"},
        {"sub/../x y\n", "[sub/../x]\n"},
        {"./x\tz\n", "[./x]\n"},
        {"a//b/\n", "[a//b/]\n"},
        {std::string("a/b\0c\n", 6), "[a/b]\n"},
        {"2*/x\n", "[" + zs + "]\n"},
        {"'C:/data/x.dat'\n", "[C:/data/x.dat]\n"},
        {"'it''s'\n", "[it's]\n"},
        {"\"say \"\"hi\"\", 'x'\"\n", "[say \"hi\", 'x']\n"},
        {"test.dat\n", "[test.dat]\n"},
        {".profile\n", "[.profile]\n"},
        {"(a)\n", "[(a)]\n"},
        {"2data.txt\n", "[2data.txt]\n"},
        {"True\n", "[True]\n"},
        {"2*'name'\n", "[name]\n"},
        {"2*\n", "[" + zs + "]\n"},
        {",\n", "[" + zs + "]\n"},
        {"/\n", "[/]\n"},
        {"\n  \n\t\nname\n", "[name]\n"},
        {"'abc\ndef'\n", "[abcdef]\n"},
        {"''\n", "[]\n"},
        {"dati.txt\r\n", "[dati.txt]\n"},
        {std::string(100, 'a') + "\n", std::string("[").append(80, 'a').append("]\n")},
        // A string holds at most 2049 characters: a name padded to that is the name.
        {"'name" + std::string(2045, ' ') + "'\n", "[name]\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(answer(c.input, {TargetKind::text}), c.stored) << c.input;
}

// A file name typed longer than its field must not be taken for the name its
// first characters make: the request says it was longer. Blanks and NULs past
// the field are no loss, as the name is trimmed anyway.
TEST(ConsoleAnswer, TextLongerThanItsFieldIsMarked) {
    const std::string full(80, 'a');
    struct Case {
        std::string input;
        bool longer;
    } cases[] = {
        {full + "\n", false},
        {full + "b\n", true},
        {full + "bc other\n", true},
        {"'" + full + "   '\n", false},
        {"'" + full + std::string("\0\0", 2) + "'\n", false},
        {"'" + full + "  x'\n", true},
        {"'" + full + "\nb'\n", true},
    };
    for (const Case& c : cases) {
        ChildResult result = runInChild(
            [&] {
                char text[80];
                bool longer = !c.longer;
                readValue(5, textTarget(text, sizeof text, &longer));
                writeStandardOutput(std::string(text, sizeof text) + (longer ? " longer" : " whole"));
                endChild(0);
            },
            c.input);
        EXPECT_EQ(result.out, full + (c.longer ? " longer" : " whole")) << c.input;
    }
}

TEST(ConsoleAnswer, IntegersAndDoubles) {
    struct Case {
        const char* input;
        TargetKind kind;
        const char* stored;
    } cases[] = {
        {"3\n", TargetKind::integer, "3\n"},
        {"3.9\n", TargetKind::integer, "3\n"},
        {"-3.9\n", TargetKind::integer, "-3\n"},
        {"1E1\n", TargetKind::integer, "10\n"},
        {"3,\n", TargetKind::integer, "3\n"},
        {"3 abc\n", TargetKind::integer, "3\n"},
        {"T\n", TargetKind::integer, "-1\n"},
        {"F\n", TargetKind::integer, "0\n"},
        {"-\n", TargetKind::integer, "0\n"},
        {"1.0+2\n", TargetKind::integer, "100\n"},
        {"4294967297.0\n", TargetKind::integer, "1\n"},
        {"2147483648.5\n", TargetKind::integer, "-2147483648\n"},
        {"-1E19\n", TargetKind::integer, "0\n"},
        {"1E19\n", TargetKind::integer, "0\n"},
        {"(7,8)\n", TargetKind::integer, "7\n"},
        {",\n", TargetKind::integer, "12345\n"},
        {"1+2\n", TargetKind::real, "100\n"},
        {"2D3\n", TargetKind::real, "2000\n"},
        {"true\n", TargetKind::real, "-1\n"},
        {"(1.5,2.5)\n", TargetKind::real, "1.5\n"},
        {"/\n", TargetKind::real, "99\n"},
        {"/7\n", TargetKind::integer, "12345\n"},
        {"7/8\n", TargetKind::real, "7\n"},
        {"\n\n  7\n", TargetKind::real, "7\n"},
        {"7", TargetKind::real, "7\n"},
        {"7\r", TargetKind::integer, "7\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(answer(c.input, {c.kind}), c.stored) << c.input;
}

TEST(ConsoleAnswer, EachRequestStartsOnANewRecord) {
    EXPECT_EQ(answer("3 4\n5\n", {TargetKind::integer, TargetKind::integer}), "3\n5\n");
    EXPECT_EQ(answer("a b\nc\n", {TargetKind::text, TargetKind::text}), "[a]\n[c]\n");
}

// A period that ends the record is a number, 0, and not the start of a
// logical word: what the buffer holds past the record is never read (here
// the T left there by the first record, once the last is moved to the front).
TEST(ConsoleAnswer, NothingPastTheRecordIsRead) {
    EXPECT_EQ(answer("FT\n.", {TargetKind::real, TargetKind::real}), "0\n0\n");
}

TEST(ConsoleAnswer, AnUnterminatedLastAnswerCountsAndThenTheInputEnds) {
    ChildResult result;
    EXPECT_EQ(answer("a.txt\n2", {TargetKind::text, TargetKind::integer, TargetKind::real}, &result), "[a.txt]\n2\n");
    EXPECT_EQ(result.err, reportLine(24, "end-of-file during read", 5, "CONIN$"));
    EXPECT_EQ(result.status, 24);
}

std::string consoleReport(int number, const char* text) { return reportLine(number, text, 5, "CONIN$"); }

TEST(ConsoleAnswer, BadAnswersAndEndOfInputEndTheRun) {
    struct Case {
        std::string input;
        TargetKind kind;
        int status;
        std::string report;
    } cases[] = {
        {"3abc\n", TargetKind::integer, 59, consoleReport(59, "list-directed I/O syntax error")},
        {"x\n", TargetKind::integer, 59, consoleReport(59, "list-directed I/O syntax error")},
        {"'3'\n", TargetKind::integer, 64, consoleReport(64, "input conversion error")},
        {"1+2\n", TargetKind::integer, 64, consoleReport(64, "input conversion error")},
        {"hello\n", TargetKind::real, 59, consoleReport(59, "list-directed I/O syntax error")},
        {"2*name\n", TargetKind::text, 59, consoleReport(59, "list-directed I/O syntax error")},
        {"2*3\n", TargetKind::text, 59, consoleReport(59, "list-directed I/O syntax error")},
        {"2*T\n", TargetKind::text, 59, consoleReport(59, "list-directed I/O syntax error")},
        {"", TargetKind::text, 24, consoleReport(24, "end-of-file during read")},
        {"\n\n", TargetKind::real, 24, consoleReport(24, "end-of-file during read")},
        {"'abc\n", TargetKind::text, 24, consoleReport(24, "end-of-file during read")},
        {"'abc", TargetKind::text, 24, consoleReport(24, "end-of-file during read")},
        {"'name" + std::string(2046, ' ') + "'\n", TargetKind::text, 59,
         consoleReport(59, "list-directed I/O syntax error")},
    };
    for (const Case& c : cases) {
        ChildResult result;
        answer(c.input, {c.kind}, &result);
        EXPECT_EQ(result.err, c.report) << c.input;
        EXPECT_EQ(result.status, c.status) << c.input;
    }
}

}  // namespace
