// SPDX-License-Identifier: Apache-2.0
// Reading the chosen column: comments, remembered values, acceptance, the
// running range and the line limit.
#include "binning/data_column.h"

#include "channels/channel_table.h"
#include "channels/channel_table_reset.h"
#include "channels/open_channel.h"
#include "tests/support/child_process.h"
#include "tests/support/report_lines.h"
#include "tests/support/scratch_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {

class DataColumn : public ScratchTest {
protected:
    std::unique_ptr<BinningRun> read(const std::string& content, std::int32_t column) {
        resetChannelTable();
        std::string path = pathIn(directory, "data.txt");
        writeWholeFile(path, content);
        EXPECT_EQ(openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true}), 0);
        auto run = std::make_unique<BinningRun>();
        run->column = column;
        readDataColumn(*run);
        return run;
    }
    std::vector<double> values(const std::string& content, std::int32_t column) {
        auto run = read(content, column);
        return {run->dataSet + 1, run->dataSet + 1 + run->count};
    }
};

using Values = std::vector<double>;

TEST_F(DataColumn, AcceptanceAndRememberedValues) {
    std::string wide;
    for (int i = 1; i <= 100; ++i) wide += std::to_string(i) + " ";
    struct Case {
        std::string content;
        std::int32_t column;
        Values accepted;
    } cases[] = {
        {"1 10\n2 20\n3\n", 2, {10, 20, 20}},
        {"5\n", 2, {0}},
        {"1,2,3\n", 2, {2}},
        {"1,5 7\n", 2, {5}},
        {"1,5 7\n", 3, {7}},
        {"1 8\n4,,6\n", 2, {8, 8}},
        {"1 8\n4 / 6\n", 2, {8, 8}},
        {"1 2\n3 4\n", 0, {}},
        {"1 2\n3 4\n", -3, {}},
        {"#x 1\n #y 2\n1 2\n", 2, {2}},
        {"Time Flux\n1 2\n", 2, {0, 2}},
        {"\n   \n1 2\n", 1, {1}},
        {"3*7\n", 3, {7}},
        {"T 5\n", 2, {5}},
        {"1E300 F 9\n", 3, {9}},
        {"1 2\n3 4\n5 6", 2, {2, 4, 6}},
        {"1 2\n3 4\r", 2, {2, 4}},
        {"1 2\n\x1a", 2, {2}},
        {"1 2\n\x1a\n3 4\n", 2, {2}},
        {wide + "\n", 95, {95}},
        {"1 2 /\n", 2000000000, {0}},
        {"1 2000000000*4\n", 2000000000, {4}},
    };
    for (const Case& c : cases) EXPECT_EQ(values(c.content, c.column), c.accepted) << c.content << " col " << c.column;
}

TEST_F(DataColumn, RangeIsTheDataOwn) {
    struct Case {
        std::string content;
        double minimum, maximum;
    } cases[] = {
        {"1700000000\n1700000600\n1699999400\n", 1699999400, 1700000600},
        {"-2e8\n-3e8\n", -3e8, -2e8},
        {"2e8\n", 2e8, 2e8},
        {"# heading\n5\n-7\n", -7, 5},
        {"0\n", 0, 0},
        {"# nothing\n", 1e8, -1e8},
        {"", 1e8, -1e8},
    };
    for (const Case& c : cases) {
        auto run = read(c.content, 1);
        EXPECT_EQ(run->minimum, c.minimum) << c.content;
        EXPECT_EQ(run->maximum, c.maximum) << c.content;
    }
    EXPECT_EQ(read("2e8\n3e8\n", 1)->sum, 5e8);
}

TEST_F(DataColumn, AtMost20000LinesCommentsIncluded) {
    std::string lines;
    for (int i = 0; i < 20005; ++i) lines += "1\n";
    EXPECT_EQ(read(lines, 1)->count, 20000);
    EXPECT_EQ(read("# heading\n" + lines, 1)->count, 19999);
}

// A field up to the chosen column that is no number ends the run with 59;
// one out of range with 64, also when it is only passed over.
TEST_F(DataColumn, BadFieldEndsTheRun) {
    struct Case {
        std::string content;
        int number;
        const char* text;
    } cases[] = {
        {"  # comment\n", 59, "list-directed I/O syntax error"},
        {"time value\n", 59, "list-directed I/O syntax error"},
        {"1 abc\n", 59, "list-directed I/O syntax error"},
        {"1E999 2\n", 64, "input conversion error"},
        {"99999999999999999999999999999E300 2\n", 64, "input conversion error"},
        {"1 1E999\n", 64, "input conversion error"},
        // 310 digits with no exponent: more than any double.
        {std::string(310, '9') + " 2\n", 64, "input conversion error"},
        {"1.5 " + std::string(310, '9') + "\n", 64, "input conversion error"},
    };
    for (const Case& c : cases) {
        std::string path = pathIn(directory, "bad.txt");
        writeWholeFile(path, c.content);
        ChildResult result = runInChild([&] {
            openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true});
            auto run = std::make_unique<BinningRun>();
            run->column = 2;
            readDataColumn(*run);
            endChild(0);
        });
        EXPECT_EQ(result.err, reportLine(c.number, c.text, -5, "Internal List-Directed Read")) << c.content;
        EXPECT_EQ(result.status, c.number) << c.content;
    }
}

// Only a line's first 1024 characters are parsed. A longer line is read as
// far as that when the chosen column ends within them; when it does not, and
// more than blanks and tabs follow, the line is refused with 22 instead of
// being read wrong: a field cut short, or a column's remembered value taken
// for one the line does hold. A first line of 120 nines shows the remembered
// values.
TEST_F(DataColumn, ColumnMustEndWithinTheFirst1024Characters) {
    std::string table;  // 120 fields of 10 characters: the 94th opens at the 1024th
    for (int i = 0; i < 120; ++i) table += i ? " 101.123456" : "101.123456";
    auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    std::string ones;
    for (int i = 0; i < 5000000; ++i) ones += " 1";
    const std::optional<double> refused;
    struct Case {
        std::string line;
        std::int32_t column;
        std::optional<double> value;
    } cases[] = {
        {table, 93, 101.123456},
        {table, 94, refused},
        {table, 95, refused},
        {blanks(1022) + "12345 6", 1, refused},
        {"6" + blanks(1019) + "7.50 8", 2, 7.5},  // the field ends at the 1024th character
        {"6" + blanks(1019) + "7.50\t8", 2, 7.5},
        {"6" + blanks(1019) + "7.50,8", 2, 7.5},
        {"6" + blanks(1019) + "7.50/8", 2, 7.5},
        {"6" + blanks(1019) + "7.50)8", 2, 7.5},
        {"3" + blanks(1030) + "4", 1, 3},
        {"3" + blanks(1030) + "4", 2, refused},
        {"1 2 3" + blanks(2 << 20), 5, 9},  // nothing but blanks past the cut
        {"1 2 3" + blanks(2 << 20) + "\t", 5, 9},
        {"7 7.5" + ones, 2, 7.5},
        {"1 /" + blanks(1030) + "4", 5, 9},            // the slash ended the line first
        {"1" + blanks(1021) + ",,5", 2, refused},      // a null comma at the cut, a value after it
        {"1" + blanks(1020) + ",, 5", 2, 9},           // a null comma before the cut
        {blanks(1019) + "3*1.5" + "5 9", 2, refused},  // a repeat cut short
        {blanks(1019) + "3*1.5" + " 9", 3, 1.5},
        {blanks(1023) + "T" + "RUE", 1, refused},
    };
    for (const Case& c : cases) {
        std::string content = "120*9\n" + c.line + "\n";
        std::string label =
            c.line.substr(0, 8) + "... (" + std::to_string(c.line.size()) + ") col " + std::to_string(c.column);
        if (c.value) {
            EXPECT_EQ(values(content, c.column), (Values{9, *c.value})) << label;
            continue;
        }
        std::string path = pathIn(directory, "long.txt");
        writeWholeFile(path, content);
        ChildResult result = runInChild([&] {
            openChannel(15, path.data(), path.size(), {.mode = OpenMode::existingOnly, .errorBranch = true});
            auto run = std::make_unique<BinningRun>();
            run->column = c.column;
            readDataColumn(*run);
            endChild(0);
        });
        EXPECT_EQ(result.err, reportLine(22, "input record too long", 15, path)) << label;
        EXPECT_EQ(result.status, 22) << label;
    }
    // An unterminated last line is moved to the front of the buffer, where
    // blanks of its own old place follow it: only the line's own characters
    // past its field count.
    EXPECT_EQ(values("120*9\n3" + blanks(1030), 2), (Values{9, 9}));
}

}  // namespace
