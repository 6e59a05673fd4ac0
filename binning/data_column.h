// SPDX-License-Identifier: Apache-2.0
// Reading the chosen column of the data file (channel 15) into the data set.
#pragma once

#include "binning/binning_run.h"

inline constexpr int dataLineWidth = 1024;

// Reads at most 20000 lines; skips lines with # as first or second
// character; accepts a line once its first field is delivered, taking the
// chosen column's value as last delivered by any line (0.0 before that).
// Fills dataSet, count, minimum, maximum and sum; the first accepted value
// sets both ends of the range, which stay 1.0e8 and -1.0e8 when none is.
// Ends the run with a report: 59 or 64 for a field up to the chosen column
// that is no number or out of range; 22 (input record too long) for a line
// longer than its first 1024 characters whose chosen column does not end
// within them, or one that cannot be held at all; 39 for a failed read.
void readDataColumn(BinningRun& run);
