// SPDX-License-Identifier: Apache-2.0
// The histogram: bins partition the mesh, the linear count agrees with a scan
// of every value against every bin's edges (degenerate meshes included), and
// the file holds the expected records.
#include "binning/histogram.h"

#include "binning/statistics.h"
#include "channels/channel_table.h"
#include "channels/open_channel.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// The bin whose edges hold value (low <= value < high), 0 when none does.
std::int32_t binOf(const BinningRun& run, double value) {
    if (run.binCount < 1) return 0;
    MeshSpan span = meshSpan(run);
    return value >= span.low && value < span.high ? binInside(run, value) : 0;  // NaN fails both
}

// The reference: every value against the bin's two edges.
std::int32_t scanCount(const std::vector<double>& values, double low, double high) {
    std::int32_t tally = 0;
    for (double v : values)
        if (v >= low && v < high) ++tally;
    return tally;
}

struct Mesh {
    double lower, width, upper;
};

std::unique_ptr<BinningRun> meshRun(const Mesh& mesh, const std::vector<double>& values) {
    auto run = std::make_unique<BinningRun>();
    run->lower = mesh.lower;
    run->width = mesh.width;
    run->upper = mesh.upper;
    computeBinCount(*run);
    for (double v : values) run->dataSet[++run->count] = v;
    return run;
}

std::vector<std::int32_t> tallies(const BinningRun& run) {
    std::vector<std::int32_t> counts;
    forEachBin(run, [&](std::int32_t k, const BinEdges&, std::int32_t count) {
        EXPECT_EQ(k, static_cast<std::int32_t>(counts.size()) + 1);
        counts.push_back(count);
    });
    return counts;
}

// Every bin's count against the scan; the mesh must have few enough bins.
void expectCountsOfScan(const BinningRun& run, const std::vector<double>& values, const std::string& what) {
    std::vector<std::int32_t> counts = tallies(run);
    ASSERT_EQ(static_cast<std::int64_t>(counts.size()), std::max<std::int64_t>(run.binCount, 0)) << what;
    for (std::int32_t k = 1; k <= run.binCount; ++k) {
        BinEdges edges = binEdges(run, k);
        ASSERT_EQ(counts[k - 1], scanCount(values, edges.low, edges.high)) << what << " bin " << k;
    }
}

// Values that probe a mesh: its edges and their neighbours, duplicates, the
// extremes and values spread over (and beyond) the mesh.
std::vector<double> probeValues(const BinningRun& run, std::mt19937_64& random, int spread) {
    std::vector<double> values = {nan, -nan, inf, -inf, 0.0, -0.0, DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN};
    std::int32_t bins = std::max(run.binCount, 1);
    for (int i = 0; i < spread; ++i) {
        std::int32_t k = static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(bins)) + 1;
        if (i % 8 == 0) k = i % 16 == 0 ? 1 : bins;
        BinEdges edges = binEdges(run, k);
        double fraction = std::uniform_real_distribution<double>(-0.2, 1.2)(random);
        switch (random() % 6) {
        case 0: values.push_back(edges.low); break;
        case 1: values.push_back(edges.high); break;
        case 2: values.push_back(std::nextafter(edges.low, -inf)); break;
        case 3: values.push_back(std::nextafter(edges.high, -inf)); break;
        case 4: values.push_back(values[random() % values.size()]); break;
        default: values.push_back(run.lower + fraction * (run.upper - run.lower)); break;
        }
    }
    return values;
}

TEST(Histogram, GridValuesAreEachCountedOnce) {
    std::vector<double> grid;
    for (int i = 0; i <= 100; ++i) grid.push_back(i / 10.0);
    auto run = meshRun({0.0, 0.1, 10.0}, grid);
    ASSERT_EQ(run->binCount, 100);
    for (double v : grid) {
        int bins = 0;
        for (std::int32_t k = 1; k <= run->binCount; ++k) {
            BinEdges edges = binEdges(*run, k);
            bins += v >= edges.low && v < edges.high;
        }
        EXPECT_EQ(bins, 1) << v;
    }
    std::vector<std::int32_t> counts = tallies(*run);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 101);
}

TEST(Histogram, EdgeCasesOfTheMesh) {
    struct Case {
        Mesh mesh;
        std::vector<double> values;
        std::vector<std::int32_t> counts;
    } cases[] = {
        {{0.5, 1, 5.5}, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
        {{0, 1, 2}, {0, 1, 2}, {1, 2}},          // the value equal to upper is in the widened last bin
        {{0, 1, 2.5}, {0.5, 1.5, 2.4}, {1, 1}},  // 2.4 lies beyond the last bin
        {{0, 1, 3}, {-1, 0, 0, 0.999, 3.002, 3.001}, {3, 0, 0}},
        {{0, 1, 2}, {nan, inf, -inf, 0.5}, {1, 0}},
        {{0, -1, -3}, {-0.5, -1.5, -2.5, 0}, {0, 0, 0}},  // a negative width empties every bin
        {{0, 0, 2}, {0, 1}, {}},                          // no bins at all
        {{2, 1, 0}, {1}, {}},
    };
    for (const Case& c : cases) {
        auto run = meshRun(c.mesh, c.values);
        EXPECT_EQ(tallies(*run), c.counts) << c.mesh.lower << " " << c.mesh.width << " " << c.mesh.upper;
    }
}

TEST(Histogram, LinearCountEqualsScanOnRandomMeshes) {
    std::mt19937_64 random(42);
    for (int trial = 0; trial < 200; ++trial) {
        Mesh mesh{std::uniform_real_distribution<double>(-10, 10)(random),
                  std::uniform_real_distribution<double>(0.01, 3)(random), 0};
        mesh.upper = mesh.lower + mesh.width * static_cast<double>(random() % 50) + 0.3 * mesh.width;
        auto run = meshRun(mesh, {});
        std::vector<double> values = probeValues(*run, random, 300);
        for (double v : values) run->dataSet[++run->count] = v;
        expectCountsOfScan(*run, values, "trial " + std::to_string(trial));
    }
}

TEST(Histogram, LinearCountEqualsScanOnDegenerateMeshes) {
    // Meshes whose rounded edges collapse, repeat, overflow, run backwards or
    // are subnormal: the count must still follow each bin's own two edges.
    const Mesh meshes[] = {
        {0, -1, -50},                   // negative width
        {1e16, 1, 1e16 + 64},           // edges two apart: every other bin empty
        {1e15, 1e-6, 1e15 + 1},         // a million bins on eight distinct edges
        {-1e15, 3e-7, -1e15 + 0.5},     // and on the negative side
        {1e300, 1e283, 1e300 + 1e287},  // a width below half the edges' spacing
        {0, DBL_MAX / 3, DBL_MAX},      // edges near the largest double
        {-DBL_MAX, DBL_MAX / 4, 0},
        {0, 5e-324, 1e-321},  // subnormal width
        {-0.0, 0.1, 0.35},
        {0.1, 0.1, 1000.1},                   // edges that are not exact
        {1, 1e-5, 1.00001 + 1e-5 * 99999.5},  // a hundred thousand bins
    };
    std::mt19937_64 random(7);
    for (const Mesh& mesh : meshes) {
        auto run = meshRun(mesh, {});
        ASSERT_GE(run->binCount, 1) << mesh.lower << " " << mesh.width << " " << mesh.upper;
        std::vector<double> values = probeValues(*run, random, 120);
        for (double v : values) run->dataSet[++run->count] = v;
        std::ostringstream what;
        what << std::hexfloat << mesh.lower << " " << mesh.width << " " << mesh.upper;
        expectCountsOfScan(*run, values, what.str());
    }
}

TEST(Histogram, BinsOfTheLargestMesh) {
    // 2147483647 bins: the count finds each value's bin and keeps no storage
    // per bin.
    auto run = meshRun({0, 1, 2147483647.5}, {});
    ASSERT_EQ(run->binCount, 2147483647);
    struct Case {
        double value;
        std::int32_t bin;
    } cases[] = {
        {0, 1},
        {0.5, 1},
        {1, 2},
        {1e9 + 0.5, 1000000001},
        {2147483646, 2147483647},
        {2147483647, 2147483647},  // in the last bin's widening
        {std::nextafter(2147483647.001, 0.0), 2147483647},
        {2147483647.001, 0},
        {-0.5, 0},
        {nan, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(binOf(*run, c.value), c.bin) << c.value;
        run->dataSet[++run->count] = c.value;
    }
    std::span<const std::int32_t> bins = sortedBinsOfData(*run);
    std::vector<std::int32_t> expected;
    for (const Case& c : cases)
        if (c.bin != 0) expected.push_back(c.bin);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(std::vector<std::int32_t>(bins.begin(), bins.end()), expected);
}

TEST(Histogram, FileRecords) {
    std::string directory = makeScratchDirectory();
    std::string path = pathIn(directory, "hist.txt");
    ChildResult result = runInChild([&] {
        openChannel(21, path.data(), path.size(), {.mode = OpenMode::openOrCreate});
        auto run = meshRun({0, 1, 2}, {0, 1, 2, std::nan("")});
        writeHistogram(*run);
        auto none = meshRun({0, 0, 2}, {1});
        writeHistogram(*none);
        endChild(0);
    });
    EXPECT_EQ(result.status, 0);
    std::string heading = " # talvo dei dati\r\n  # <y>                           N_y\r\n";
    EXPECT_EQ(readWholeFile(path), heading +
                                       "  0.500000000000000                1\r\n"
                                       "   1.50000000000000                2\r\n" +
                                       heading);
    std::filesystem::remove_all(directory);
}

}  // namespace
