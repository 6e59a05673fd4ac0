// SPDX-License-Identifier: Apache-2.0
// Reading the data set from the data file. Only the chosen column's
// remembered value can reach the data set, so that one value is all that is
// kept between lines; the fields before it are parsed (their failures count)
// and dropped. The range is the accepted values' own.
#include "binning/data_column.h"

#include "channels/line_input.h"
#include "textio/value_reader.h"

namespace {

// The first value is the whole range so far, whatever the starting marks
// (they only show when no value is accepted at all).
void accept(BinningRun& run, double value) {
    run.count += 1;
    run.dataSet[run.count] = value;
    if (run.count == 1) {
        run.maximum = value;
        run.minimum = value;
    } else {
        if (!(run.maximum >= value)) run.maximum = value;
        if (run.minimum > value) run.minimum = value;
    }
    run.sum = run.sum + value;
}

}  // namespace

void readDataColumn(BinningRun& run) {
    static char lineBuffer[dataLineWidth];
    double remembered = 0.0;  // the chosen column's value from the last line that had it
    run.count = 0;
    run.maximum = -1.0e8;
    run.minimum = 1.0e8;
    run.sum = 0.0;
    for (int pass = 0; pass < maximumDataLines; ++pass) {
        if (readLine(dataChannel, lineBuffer, dataLineWidth, true) == -1) break;
        if (lineBuffer[0] == '#' || lineBuffer[1] == '#') continue;
        beginTextParse(lineBuffer, dataLineWidth);
        if (run.column < 1) continue;
        std::int64_t delivered = 0;  // fields of the line delivered, up to the chosen one
        if (skipValues(run.column - 1, delivered) == ParseResult::delivered &&
            parseValue(realTarget(remembered)) == ParseResult::delivered)
            delivered += 1;
        // A line counts as soon as its first field was delivered, even when it
        // ends before the chosen column: the chosen column's remembered value
        // is then taken again.
        if (delivered > 0) accept(run, remembered);
    }
}
