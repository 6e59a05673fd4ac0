// The in-memory parse of one data line: the first byte picks the target kinds,
// the rest is the line. Requests go on until the end of the record; every
// outcome must be a delivered value, the end indication, or the reader's
// failures 59 or 64. Then the same bytes build a line of plain numbers and
// separators, and every value the parse delivers must be the naive split's,
// converted by the standard library: the same double, the same integer (or
// the conversion error 64 where it does not fit), the same text.
#include "fuzz/fuzz_support.h"
#include "fuzz/plain_numbers.h"
#include "textio/value_reader.h"

#include <cstring>

namespace {

constexpr std::size_t textWidth = 16;

TargetKind kindOf(std::uint8_t kinds, std::size_t request) {
    switch ((kinds >> (request % 4 * 2)) & 3) {
    case 0: return TargetKind::text;
    case 1: return TargetKind::integer;
    default: return TargetKind::real;
    }
}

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
        if (!ended) endTextParse();
    } catch (const RunEnded& end) {
        if (!statusIn(end.status, {59, 64})) finding();
    }
}

// One request against its expected item. An integer that does not fit must
// have ended the run with 64 inside the request.
void requestMatches(TargetKind kind, const PlainItem& item) {
    const double untouchedReal = -0.5;
    const std::int32_t untouchedInteger = -77;
    char text[textWidth];
    std::memset(text, '#', sizeof text);
    double real = untouchedReal;
    std::int32_t integer = untouchedInteger;
    switch (kind) {
    case TargetKind::text: {
        if (parseValue(textTarget(text, sizeof text)) != ParseResult::delivered) finding();
        std::string expected = item.null ? std::string(textWidth, '#') : plainText(item.digits, textWidth);
        if (std::string(text, sizeof text) != expected) finding();
        return;
    }
    case TargetKind::integer: {
        std::int32_t expected = untouchedInteger;
        bool fits = item.null || plainInteger(item.digits, expected);
        if (parseValue(integerTarget(integer)) != ParseResult::delivered) finding();
        if (!fits || integer != expected) finding();
        return;
    }
    default: {
        double expected = item.null ? untouchedReal : plainDouble(item.digits);
        if (parseValue(realTarget(real)) != ParseResult::delivered) finding();
        if (std::memcmp(&real, &expected, sizeof real) != 0) finding();
        return;
    }
    }
}

void parsePlainNumbers(std::uint8_t kinds, const std::uint8_t* bytes, std::size_t size) {
    std::string line = plainNumberText(bytes, size, false);
    std::vector<PlainItem> items = naiveSplit(line);
    beginFuzzRun();
    std::size_t request = 0;
    try {
        beginTextParse(line.data(), line.size());
        for (; request < items.size(); ++request) requestMatches(kindOf(kinds, request), items[request]);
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
