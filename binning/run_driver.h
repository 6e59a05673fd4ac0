// SPDX-License-Identifier: Apache-2.0
// The run driver: the one binning run, from the first prompt to the stop.
#pragma once

// The dialogue, the files, the statistics and the histogram, in their fixed
// order; ends the process, normally or through a report.
[[noreturn]] void run();
