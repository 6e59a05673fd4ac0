// SPDX-License-Identifier: Apache-2.0
// parseDoubleText beside strtod and std::from_chars, each over thousands of
// different texts: the peer vectors, data fields written with 6 decimals,
// fields written at full precision (19 significant digits, the way numpy's
// savetxt writes them) and short typical fields; and the in-memory parse of
// many different 1024-character lines of 90 numeric fields.
#include "textio/number_conversion.h"
#include "textio/value_reader.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Reads whitespace-separated pairs from the vectors file under TALVO_TESTDATA, keeps the text of
// each pair and drops the second token. A missing file gives an empty list, and parseAll then
// marks each peer benchmark as failed.
const Texts& peerVectors() {
    static Texts texts = [] {
        Texts v;
        std::ifstream file(std::string(TALVO_TESTDATA) + "/number-parsing/vectors.txt");
        std::string text, bits;
        while (file >> text >> bits) v.push_back(text);
        return v;
    }();
    return texts;
}

// count texts of printf format `format` over values spread across magnitudes
// from 10^lowest to 10^highest, both signs.
Texts printed(const char* format, int lowest, int highest, unsigned seed, int count = 20000) {
    // A fixed seed per set keeps the texts the same from run to run.
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> exponent(lowest, highest);
    Texts v;
    char text[64];
    for (int i = 0; i < count; ++i) {
        // Roughly one value in four is negative.
        double x = std::pow(10.0, exponent(random)) * (random() % 4 == 0 ? -1 : 1);
        std::snprintf(text, sizeof text, format, x);
        v.push_back(text);
    }
    return v;
}

const Texts& sixDecimals() {
    // Magnitudes 10^-3 to 10^4 with six decimals, for example 1234.567890.
    static Texts texts = printed("%.6f", -3, 4, 1);
    return texts;
}

const Texts& fullPrecision() {
    // %.18e gives one digit before the point and 18 after, 19 significant digits in all.
    static Texts texts = printed("%.18e", -10, 10, 2);
    return texts;
}

// 10000 %g texts, with at most six significant digits, plus 10000 whole numbers written by %.0f:
// 20000 texts in all.
const Texts& typicalFields() {
    static Texts texts = [] {
        Texts v = printed("%g", -4, 6, 3, 10000);
        Texts integers = printed("%.0f", 0, 6, 4, 10000);
        v.insert(v.end(), integers.begin(), integers.end());
        return v;
    }();
    return texts;
}

template <typename Parse>
void parseAll(benchmark::State& state, const Texts& texts, Parse parse) {
    // A skipped benchmark does not enter its timed loop, so an empty list reports an error instead
    // of a rate of zero.
    if (texts.empty()) state.SkipWithError("no test data");
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(parse(t));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

// Only the value is taken, and the parse's status is ignored.
double ours(const std::string& t) { return parseDoubleText(t.data(), t.size()).value; }
double strtodParse(const std::string& t) { return std::strtod(t.c_str(), nullptr); }
double fromChars(const std::string& t) {
    double v = 0;
    // The result of from_chars is ignored; v stays 0 when the text is not a number.
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

void parseDoubleTextPeer(benchmark::State& s) { parseAll(s, peerVectors(), ours); }
void strtodPeer(benchmark::State& s) { parseAll(s, peerVectors(), strtodParse); }
void fromCharsPeer(benchmark::State& s) { parseAll(s, peerVectors(), fromChars); }
void parseDoubleTextSixDecimals(benchmark::State& s) { parseAll(s, sixDecimals(), ours); }
void strtodSixDecimals(benchmark::State& s) { parseAll(s, sixDecimals(), strtodParse); }
void fromCharsSixDecimals(benchmark::State& s) { parseAll(s, sixDecimals(), fromChars); }
void parseDoubleTextFullPrecision(benchmark::State& s) { parseAll(s, fullPrecision(), ours); }
void strtodFullPrecision(benchmark::State& s) { parseAll(s, fullPrecision(), strtodParse); }
void fromCharsFullPrecision(benchmark::State& s) { parseAll(s, fullPrecision(), fromChars); }
void parseDoubleTextTypical(benchmark::State& s) { parseAll(s, typicalFields(), ours); }
void strtodTypical(benchmark::State& s) { parseAll(s, typicalFields(), strtodParse); }
void fromCharsTypical(benchmark::State& s) { parseAll(s, typicalFields(), fromChars); }

// 256 different lines of 90 fields, blank- and comma-separated, each padded to
// 1024 characters; every field requested as a double.
void textParseOfWideLines(benchmark::State& state) {
    // Built once: 256 lines of 90 fields each, the fields drawn from the six-decimal texts.
    static Texts lines = [] {
        Texts v;
        const Texts& fields = sixDecimals();
        std::size_t next = 0;
        for (int l = 0; l < 256; ++l) {
            std::string line;
            // Each field is cut to 10 characters and followed by a comma when i is a multiple of
            // 3, and by a blank otherwise. next keeps counting across lines, so the lines differ:
            // 256 × 90 = 23040 fields wrap once around the 20000 texts. A line is at most 90 × 11
            // = 990 characters, so the resize only pads it with blanks.
            for (int i = 0; i < 90; ++i) line += fields[next++ % fields.size()].substr(0, 10) + (i % 3 ? " " : ",");
            line.resize(1024, ' ');
            v.push_back(line);
        }
        return v;
    }();
    for (auto _ : state) {
        for (const std::string& line : lines) {
            // Each line becomes the parse's source; the 90 parseValue calls then read its fields
            // in order into value.
            beginTextParse(line.data(), line.size());
            double value;
            for (int i = 0; i < 90; ++i) parseValue(realTarget(value));
            benchmark::DoNotOptimize(value);
        }
    }
    // Counts every field parsed: iterations × 90 × 256.
    state.SetItemsProcessed(state.iterations() * 90 * static_cast<long>(lines.size()));
}

BENCHMARK(parseDoubleTextPeer);
BENCHMARK(strtodPeer);
BENCHMARK(fromCharsPeer);
BENCHMARK(parseDoubleTextSixDecimals);
BENCHMARK(strtodSixDecimals);
BENCHMARK(fromCharsSixDecimals);
BENCHMARK(parseDoubleTextFullPrecision);
BENCHMARK(strtodFullPrecision);
BENCHMARK(fromCharsFullPrecision);
BENCHMARK(parseDoubleTextTypical);
BENCHMARK(strtodTypical);
BENCHMARK(fromCharsTypical);
BENCHMARK(textParseOfWideLines);

}  // namespace

// Supplies main for the parsing benchmarks.
BENCHMARK_MAIN();
