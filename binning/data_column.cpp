// SPDX-License-Identifier: Apache-2.0
// Reading the data set from the data file. Only the chosen column's
// remembered value can reach the data set, so that one value is all that is
// kept between lines; the fields before it are parsed (their failures count)
// and dropped. The range is the accepted values' own. Only a line's first
// 1024 characters are parsed, and a line longer than that is refused rather
// than read wrong when the chosen column does not end within them.
#include "binning/data_column.h"

#include "channels/record_input.h"
#include "textio/value_reader.h"

namespace {

// Whether the part of a line past its first 1024 characters (the line's
// field) may change what the chosen column reads. Nothing but blanks and tabs
// there changes nothing. Else the column must have been reached, and its
// value must not run up to the field's end with the line going on right
// after it in the same value.
bool restChangesColumn(const PastField& pastField, bool columnReached) {
    if (pastField.onlyBlanks) return false;
    if (!columnReached) return true;
    return parseValueGoesOnWith(pastField.first);
}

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
    // Each line is read straight into the parse's own copy.
    char* lineBuffer = textParseField(dataLineWidth);
    double remembered = 0.0;  // the chosen column's value from the last line that had it
    run.count = 0;
    run.maximum = -1.0e8;
    run.minimum = 1.0e8;
    run.sum = 0.0;
    for (int pass = 0; pass < maximumDataLines; ++pass) {
        PastField pastField;
        std::int32_t length = readLine(dataChannel, lineBuffer, dataLineWidth, true, &pastField);
        if (length == -1) break;
        if ((length > 0 && lineBuffer[0] == '#') || (length > 1 && lineBuffer[1] == '#')) continue;
        // The parse reads the line as if blanks filled the field past it, and
        // copies nothing.
        beginTextParse(lineBuffer, static_cast<std::size_t>(length));
        if (run.column < 1) continue;
        std::int64_t delivered = 0;  // fields of the line delivered, up to the chosen one
        bool columnReached = skipValues(run.column - 1, delivered) == ParseResult::delivered &&
                             parseValue(realTarget(remembered)) == ParseResult::delivered;
        if (columnReached) delivered += 1;
        if (restChangesColumn(pastField, columnReached)) reportLineTooLong(dataChannel);
        // A line counts as soon as its first field was delivered, even when it
        // ends before the chosen column: the chosen column's remembered value
        // is then taken again.
        if (delivered > 0) accept(run, remembered);
    }
}
