// SPDX-License-Identifier: Apache-2.0
// The histogram file (channel 21): two heading records and one record per bin
// with its centre and the number of values in it.
#pragma once

#include "binning/binning_run.h"

#include <cstdint>
#include <span>

// Edges of bin k (1 to binCount): [low, high). Consecutive bins share an edge,
// k x width + lower; the last bin reaches a thousandth of a width beyond the
// far edge binCount x width + lower.
struct BinEdges {
    double low;
    double centre;
    double high;
};
BinEdges binEdges(const BinningRun& run, std::int32_t k);

// The span of the whole mesh, [the first bin's low edge, the last bin's high
// edge). With a width that is not positive it holds nothing: the high edge
// then lies at or below lower, or is NaN.
struct MeshSpan {
    double low, high;
};
MeshSpan meshSpan(const BinningRun& run);

// The bin of a value that lies in the mesh span.
std::int32_t binInside(const BinningRun& run, double value);

// The bins of the data set's values that lie in one (the bin whose edges hold
// the value, low <= value < high), ascending. The storage is reused by the
// next call.
std::span<const std::int32_t> sortedBinsOfData(const BinningRun& run);

// Calls tally(k, edges, count) for k from 1 to binCount, in order.
template <typename Tally>
void forEachBin(const BinningRun& run, Tally tally) {
    std::span<const std::int32_t> bins = sortedBinsOfData(run);
    std::size_t next = 0;
    for (std::int32_t k = 1; k <= run.binCount; ++k) {
        std::int32_t count = 0;
        for (; next < bins.size() && bins[next] == k; ++next) ++count;
        tally(k, binEdges(run, k), count);
        if (k == run.binCount) break;  // k + 1 would overflow at the largest count
    }
}

void writeHistogram(const BinningRun& run);
