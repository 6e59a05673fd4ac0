// SPDX-License-Identifier: Apache-2.0
// The report lines the tests expect on standard error, built in one place:
// a change to their layout is one change here (the layout itself is spelled
// out once, in the report tests).
#pragma once

#include <string>
#include <string_view>

// A fatal report on a channel: number, message text, unit and file, as in
// "ffio: severe (29): file not found, unit 21, file h.txt".
inline std::string reportLine(int number, std::string_view text, int unit, std::string_view file) {
    return "ffio: severe (" + std::to_string(number) + "): " + std::string(text) + ", unit " + std::to_string(unit) +
           ", file " + std::string(file) + "\r\r\n";
}

// The report of a console event, by the event's name (control-C, ...).
inline std::string eventReport(std::string_view event) {
    return "ffio: error (200): program aborting due to " + std::string(event) + " event\r\r\n";
}

// The report of memory that could not be had.
inline std::string outOfMemoryReport() { return "ffio: severe (41): insufficient virtual memory\r\r\n"; }
