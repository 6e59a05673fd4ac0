// SPDX-License-Identifier: Apache-2.0
// The program's dialogue, in one fixed sequence of records and answers.
#include "binning/run_driver.h"

#include "binning/binning_run.h"
#include "binning/data_column.h"
#include "binning/histogram.h"
#include "binning/statistics.h"
#include "channels/channel.h"
#include "channels/open_channel.h"
#include "runtime/diagnostic_code.h"
#include "runtime/ending.h"
#include "runtime/square_root.h"
#include "textio/record_writer.h"
#include "textio/value_reader.h"

#include <string_view>

namespace {

constexpr std::string_view logFileName = "talvo.log";

std::string_view field(const char (&name)[nameFieldWidth]) { return {name, nameFieldWidth}; }

// The standard-deviation record: the square root is taken between the two
// items, so a domain error leaves the record unwritten.
void writeStandardDeviation(int channel, double variance) {
    RecordWrite write = beginWrite(channel);
    placeItem(write, textItem("std dev.: "));
    placeItem(write, realItem(squareRoot(variance)));
    endWrite(write);
}

void writeStatistics(int channel, const BinningRun& run) {
    writeItems(channel, {textItem("media: "), realItem(run.mean)});
    writeItems(channel, {textItem("varianza: "), realItem(run.variance)});
    writeStandardDeviation(channel, run.variance);
}

// The state of the run: too large for the stack.
BinningRun state;

}  // namespace

void run() {
    // Every run starts from the record's initial state, also when a harness
    // runs the dialogue again in the same process.
    state = BinningRun{};

    writeItems(consoleOutputChannel, {textItem("esegue il binning di dati su una mesh data")});
    writeItems(consoleOutputChannel, {textItem("File di dati (ASCII n colonne)?")});
    // A name typed longer than its field would name another file: it is
    // kept only to be refused at its open.
    bool dataNameLonger = false, histogramNameLonger = false;
    readValue(consoleInputChannel, textTarget(state.dataFileName, nameFieldWidth, &dataNameLonger));
    writeItems(consoleOutputChannel, {textItem("File di uscita? (ASCII 2 colonne)?")});
    readValue(consoleInputChannel, textTarget(state.histogramFileName, nameFieldWidth, &histogramNameLonger));
    writeItems(consoleOutputChannel, {textItem("colonna dei dati")});
    readValue(consoleInputChannel, integerTarget(state.column));

    openChannel(histogramChannel, state.histogramFileName, nameFieldWidth,
                {.mode = OpenMode::openOrCreate, .nameLongerThanField = histogramNameLonger});
    std::int32_t failure =
        openChannel(dataChannel, state.dataFileName, nameFieldWidth,
                    {.mode = OpenMode::existingOnly, .errorBranch = true, .nameLongerThanField = dataNameLonger});
    if (failure != 0) {
        writeItems(consoleOutputChannel,
                   {textItem("il file"), textItem(field(state.dataFileName)), textItem(" Non esiste, 99 per uscire")});
        readValue(consoleInputChannel, realTarget(state.finalAnswer));
        // No histogram was made: a script must see the failure. The status is
        // the one a severe report of the failed open would end with, though
        // nothing more is written.
        endRun(makeDiagnosticCode(Severity::severe, static_cast<std::uint16_t>(failure)));
    }
    openChannel(logChannel, logFileName.data(), logFileName.size(), {.mode = OpenMode::openOrCreate});

    writeItems(logChannel, {textItem("file dati: "), textItem(field(state.dataFileName))});
    writeItems(logChannel, {textItem("file out: "), textItem(field(state.histogramFileName))});
    writeItems(logChannel, {textItem("colonna dei dati : "), integerItem(state.column)});

    readDataColumn(state);
    writeItems(consoleOutputChannel, {textItem("letti "), integerItem(state.count), textItem(" dati")});
    writeItems(consoleOutputChannel, {textItem(" range: "), realItem(state.minimum), realItem(state.maximum)});
    writeItems(logChannel, {textItem("N. dati: "), integerItem(state.count), textItem(" Range: "),
                            realItem(state.minimum), realItem(state.maximum)});

    computeMeanAndVariance(state);
    writeStatistics(consoleOutputChannel, state);
    writeStatistics(logChannel, state);

    suggestions(state);
    writeItems(consoleOutputChannel,
               {textItem("valore minimo per gli intervalli? es.:"), realItem(state.minimum - state.suggestionStep)});
    readValue(consoleInputChannel, realTarget(state.lower));
    writeItems(consoleOutputChannel,
               {textItem("ampiezza dell'intervallo? es.:"), realItem(state.suggestionStep * 2.0)});
    readValue(consoleInputChannel, realTarget(state.width));
    writeItems(consoleOutputChannel,
               {textItem("valore massimo? es.:"), realItem(state.suggestionStep + state.maximum)});
    readValue(consoleInputChannel, realTarget(state.upper));

    computeBinCount(state);
    writeItems(consoleOutputChannel, {textItem(" N. di intervalli: "), integerItem(state.binCount)});
    writeItems(logChannel, {textItem("primo punto: "), realItem(state.width / 2.0 + state.lower)});
    writeItems(logChannel, {textItem("intervallo: "), realItem(state.width)});
    writeItems(logChannel, {textItem("N. bin: "), integerItem(state.binCount)});
    writeItems(logChannel,
               {textItem("estremo: "), realItem(static_cast<double>(state.binCount) * state.width + state.lower)});
    writeHistogram(state);

    writeItems(consoleOutputChannel, {textItem(" OK, 99 per uscire")});
    readValue(consoleInputChannel, realTarget(state.finalAnswer));
    normalStop();
}
