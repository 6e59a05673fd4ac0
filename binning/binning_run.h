// SPDX-License-Identifier: Apache-2.0
// The one binning run: its state, from the dialogue's answers through the
// data set to the mesh and the bin count, and the channels it uses.
#pragma once

#include <cstdint>

// The run's own channels; the console's are the channel table's 5 and 6.
inline constexpr int dataChannel = 15;
inline constexpr int logChannel = 16;
inline constexpr int histogramChannel = 21;

inline constexpr int nameFieldWidth = 80;
inline constexpr int dataSetCapacity = 40000;
inline constexpr int maximumDataLines = 20000;

struct BinningRun {
    char dataFileName[nameFieldWidth] = {};
    char histogramFileName[nameFieldWidth] = {};
    std::int32_t column = 0;
    double dataSet[dataSetCapacity + 1] = {};  // numbered from 1
    std::int32_t count = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    double sum = 0.0;
    double mean = 0.0;
    double variance = 0.0;
    double suggestionStep = 0.0;
    double lower = 0.0;
    double width = 0.0;
    double upper = 0.0;
    std::int32_t binCount = 0;
    double finalAnswer = 0.0;
};
