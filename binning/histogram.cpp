// SPDX-License-Identifier: Apache-2.0
// writeHistogram in time linear in values and bins: each value's bin is
// estimated from (value - lower) / width and settled against the very edges
// the bins count by, the bin numbers are radix sorted, and one walk over the
// bins writes them. Memory grows with the values, never with the bins.
#include "binning/histogram.h"

#include "textio/record_writer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The lower edge of bin k, k from 1 to binCount + 1; bin k < binCount ends
// where bin k + 1 starts.
double lowEdge(const BinningRun& run, std::int64_t k) { return static_cast<double>(k - 1) * run.width + run.lower; }

// Bin numbers of the values, and the second buffer of the radix sort.
std::array<std::int32_t, dataSetCapacity> bins, sortBuffer;

constexpr int digitBits = 11;
constexpr std::uint32_t digitMask = (1u << digitBits) - 1;

// Sorts the positive numbers of values (all at most largest) by passes over
// 11-bit digits, as many as largest needs; the result is in values.
void radixSort(std::span<std::int32_t> values, std::int32_t largest) {
    std::span<std::int32_t> from = values, to{sortBuffer.data(), values.size()};
    for (int shift = 0; shift < 31 && (largest >> shift) != 0; shift += digitBits) {
        std::array<std::size_t, digitMask + 1> starts{};
        for (std::int32_t v : from) ++starts[(static_cast<std::uint32_t>(v) >> shift) & digitMask];
        std::size_t position = 0;
        for (std::size_t& start : starts) position += std::exchange(start, position);
        for (std::int32_t v : from) to[starts[(static_cast<std::uint32_t>(v) >> shift) & digitMask]++] = v;
        std::swap(from, to);
    }
    if (from.data() != values.data()) std::copy(from.begin(), from.end(), values.begin());
}

}  // namespace

[[gnu::hot]] BinEdges binEdges(const BinningRun& run, std::int32_t k) {
    BinEdges edges;
    edges.low = lowEdge(run, k);
    edges.centre = run.width / 2.0 + edges.low;
    // The last bin reaches a thousandth of a width past the mesh's end.
    edges.high = lowEdge(run, std::int64_t{k} + 1);
    if (k == run.binCount) edges.high = run.width / 1000.0 + edges.high;
    return edges;
}

// The value lies in the mesh: lowEdge(1) <= value < the last bin's high edge,
// so the width is positive.
std::int32_t binInside(const BinningRun& run, double value) {
    const std::int64_t last = run.binCount;
    // The low edges rise with k (each is a rounded product plus a sum, both
    // monotone), and bin k < last ends where bin k + 1 starts; so the value's
    // bin is the last k whose low edge is at most the value. Start from the
    // estimate and keep lowEdge(low) <= value < lowEdge(high) (high may be
    // last + 1): gallop outwards, then halve.
    double estimate = (value - run.lower) / run.width;
    std::int64_t k = !(estimate >= 0.0)                      ? 1
                     : estimate >= static_cast<double>(last) ? last
                                                             : static_cast<std::int64_t>(estimate) + 1;
    std::int64_t low, high;
    if (lowEdge(run, k) <= value) {
        low = k;
        for (std::int64_t step = 1;; step *= 2) {
            high = low + step;
            if (high > last) {
                high = last + 1;
                break;
            }
            if (lowEdge(run, high) > value) break;
            low = high;
        }
    } else {
        high = k;
        for (std::int64_t step = 1;; step *= 2) {
            low = high - step;
            if (low <= 1) {
                low = 1;
                break;
            }
            if (lowEdge(run, low) <= value) break;
            high = low;
        }
    }
    while (high - low > 1) {
        std::int64_t middle = low + (high - low) / 2;
        (lowEdge(run, middle) <= value ? low : high) = middle;
    }
    return static_cast<std::int32_t>(low);
}

MeshSpan meshSpan(const BinningRun& run) { return {lowEdge(run, 1), binEdges(run, run.binCount).high}; }

std::span<const std::int32_t> sortedBinsOfData(const BinningRun& run) {
    std::size_t found = 0;
    if (run.binCount >= 1) {
        MeshSpan span = meshSpan(run);
        for (std::int32_t i = 1; i <= run.count; ++i) {
            double value = run.dataSet[i];
            if (value >= span.low && value < span.high) bins[found++] = binInside(run, value);
        }
    }
    std::span<std::int32_t> result{bins.data(), found};
    radixSort(result, std::max(run.binCount, 1));
    return result;
}

[[gnu::hot]] void writeHistogram(const BinningRun& run) {
    writeItems(histogramChannel, {textItem("# talvo dei dati")});
    writeItems(histogramChannel, {textItem(" # <y>                           N_y")});
    forEachBin(run, [](std::int32_t, const BinEdges& edges, std::int32_t count) {
        writeItems(histogramChannel, {realItem(edges.centre), integerItem(count)});
    });
}
