// SPDX-License-Identifier: Apache-2.0
// Mean and variance against values worked out by hand, the suggestions and
// the bin count, including the degenerate data sets and meshes.
#include "binning/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A data set as the data column leaves it: its values and, worked out by
// hand for each row, its count, sum, minimum and maximum.
struct DataSet {
    std::vector<double> values;
    double sum, minimum, maximum;
};

std::unique_ptr<BinningRun> runWith(const DataSet& data) {
    auto run = std::make_unique<BinningRun>();
    for (double v : data.values) run->dataSet[++run->count] = v;
    run->sum = data.sum;
    run->minimum = data.minimum;
    run->maximum = data.maximum;
    return run;
}

TEST(MeanAndVariance, SampleFormAgainstExactValues) {
    // Every deviation and square here is exact, so the variance is the sum
    // of squares (an integer or a short binary fraction) over count - 1,
    // rounded once.
    struct Case {
        DataSet data;
        double mean;
        double squares;  // the exact sum of squared deviations
    } cases[] = {
        {{{2, 4, 4, 4, 5, 5, 7, 9}, 40, 2, 9}, 5.0, 32.0},
        {{{1, 2, 3, 4}, 10, 1, 4}, 2.5, 5.0},
        {{{0.5, 1.5}, 2, 0.5, 1.5}, 1.0, 0.5},
        {{{-3, 3}, 0, -3, 3}, 0.0, 18.0},
        {{{1e8, 1e8 + 2}, 2e8 + 2, 1e8, 1e8 + 2}, 1e8 + 1, 2.0},
        {{{7, 7, 7}, 21, 7, 7}, 7.0, 0.0},
    };
    for (const Case& c : cases) {
        auto run = runWith(c.data);
        computeMeanAndVariance(*run);
        const double divisor = static_cast<double>(c.data.values.size() - 1);
        EXPECT_EQ(run->mean, c.mean) << c.data.sum;
        EXPECT_EQ(run->variance, c.squares / divisor) << c.data.sum;
    }
}

TEST(MeanAndVariance, EmptyAndSingleDataSets) {
    // What the data column leaves when it accepts no line: its start values.
    auto empty = runWith({{}, 0, 1.0e8, -1.0e8});
    computeMeanAndVariance(*empty);
    EXPECT_TRUE(std::isnan(empty->mean));
    EXPECT_EQ(empty->variance, 0.0);
    EXPECT_TRUE(std::signbit(empty->variance)) << "0.0 / -1.0 is -0.0";
    suggestions(*empty);
    EXPECT_EQ(empty->suggestionStep, -1.0e7);
    EXPECT_EQ(empty->minimum - empty->suggestionStep, 1.1e8);
    EXPECT_EQ(empty->suggestionStep * 2.0, -2.0e7);
    EXPECT_EQ(empty->suggestionStep + empty->maximum, -1.1e8);

    auto single = runWith({{3.5}, 3.5, 3.5, 3.5});
    computeMeanAndVariance(*single);
    EXPECT_EQ(single->mean, 3.5);
    EXPECT_TRUE(std::isnan(single->variance));
}

TEST(Suggestions, OneTwentiethOfTheRange) {
    struct Case {
        double minimum, maximum, step;
    } cases[] = {
        {1, 21, 1}, {-10, 10, 1}, {0.5, 10.5, 0.5}, {95, 190, 4.75}, {3, 3, 0}, {-1e8, 1e8, 1e7},
    };
    for (const Case& c : cases) {
        BinningRun run;
        run.minimum = c.minimum;
        run.maximum = c.maximum;
        suggestions(run);
        EXPECT_EQ(run.suggestionStep, c.step) << c.minimum << " " << c.maximum;
    }
}

TEST(BinCount, TruncatedTowardZeroOrMostNegative) {
    const std::int32_t most = std::numeric_limits<std::int32_t>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double lower, width, upper;
        std::int32_t bins;
    } cases[] = {
        {0.5, 1, 5.5, 5},
        {0, 1, 2, 2},
        {0, 1, 2.5, 2},
        {0, 0.1, 10, 100},
        {0, 0, 5, most},
        {0, 0, 0, most},
        {5, 1, 0, -5},
        {5, 2, 4, 0},
        {0, 1e-300, 1, most},
        {nan, 1, 2, most},
        {0, HUGE_VAL, 2, 0},
        {-HUGE_VAL, 1, 2, most},
        {0, 1, 2147483647.5, 2147483647},
        {0, 1, 2147483648.0, most},
        {0, -1, 2147483648.5, -2147483647 - 1},
        {0, -1, 2147483649.0, most},
    };
    for (const Case& c : cases) {
        BinningRun run;
        run.lower = c.lower;
        run.width = c.width;
        run.upper = c.upper;
        computeBinCount(run);
        EXPECT_EQ(run.binCount, c.bins) << c.lower << " " << c.width << " " << c.upper;
    }
}

}  // namespace
