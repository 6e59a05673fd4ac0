// SPDX-License-Identifier: Apache-2.0
// The in-memory parse of one data line: the first byte picks the target kinds,
// the rest is the line. Requests go on until the end of the record; every
// outcome must be a delivered value, the end indication, or the reader's
// failures 59 or 64. Then the same bytes build a line of plain numbers and
// separators, and every value the parse delivers must be the naive split's,
// converted by the standard library: the same double, the same integer (or
// the conversion error 64 where it does not fit), the same text.
#include "fuzz/reader_requests.h"

namespace {

constexpr std::size_t textWidth = 16;

void parseAnything(std::uint8_t kinds, const char* line, std::size_t length) {
    beginFuzzRun();
    try {
        beginTextParse(line, length);
        bool ended = false;
        for (std::size_t request = 0; request < 2100 && !ended; ++request) {
            char text[textWidth];
            std::int32_t integer = 0;
            double real = 0;
            switch (kindOf(kinds, request)) {
            case TargetKind::text: ended = parseValue(textTarget(text, sizeof text)) == ParseResult::endOfFile; break;
            case TargetKind::integer: ended = parseValue(integerTarget(integer)) == ParseResult::endOfFile; break;
            default: ended = parseValue(realTarget(real)) == ParseResult::endOfFile; break;
            }
        }
    } catch (const RunEnded& end) {
        if (!statusIn(end.status, {59, 64})) finding();
    }
}

void parsePlainNumbers(std::uint8_t kinds, const std::uint8_t* bytes, std::size_t size) {
    std::string line = plainNumberText(bytes, size, false);
    std::vector<PlainItem> items = naiveSplit(line);
    beginFuzzRun();
    std::size_t request = 0;
    try {
        beginTextParse(line.data(), line.size());
        for (; request < items.size(); ++request)
            requestMatches(kindOf(kinds, request), items[request], textWidth, [](const ValueTarget& target) {
                if (parseValue(target) != ParseResult::delivered) finding();
            });
        // The record holds no further value.
        double real = 0;
        if (parseValue(realTarget(real)) != ParseResult::endOfFile) finding();
    } catch (const RunEnded& end) {
        // Only an integer too large for 32 bits stops the parse.
        std::int32_t value;
        if (request >= items.size() || kindOf(kinds, request) != TargetKind::integer || items[request].null ||
            plainInteger(items[request].digits, value) || !statusIn(end.status, {64}))
            finding();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    parseAnything(data[0], reinterpret_cast<const char*>(data + 1), size - 1);
    parsePlainNumbers(data[0], data + 1, size - 1);
    return 0;
}
