// SPDX-License-Identifier: Apache-2.0
// Reading free-format values: each request takes the scanner's next token and
// delivers it to the request's target; console requests and in-memory parses
// are the entry points.
#include "textio/value_reader.h"

#include "channels/channel_failure.h"
#include "channels/channel_table.h"
#include "channels/record_input.h"
#include "runtime/reports.h"
#include "textio/number_conversion.h"
#include "textio/value_scanner.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

[[gnu::always_inline]] inline void deliverNumber(ValueScanner& scanner, const ValueTarget& target) {
    const Token& token = scanner.token();
    if (target.kind == TargetKind::text) scanner.fail(diagnostic::syntaxError);
    const char* text = scanner.tokenText();
    std::size_t length = token.length;
    if (target.kind == TargetKind::integer && !token.realForm) {
        Int32Conversion converted = parseInt32Text(text, length);
        if (converted.status != ConversionStatus::success) scanner.fail(diagnostic::conversionError);
        *target.integer = converted.value;
        return;
    }
    // A real target with nowhere to put the value only checks it.
    bool valueWanted = target.kind != TargetKind::real || target.real != nullptr;
    DoubleConversion converted = token.partsRead ? convertNumberParts(scanner.numberParts(), valueWanted)
                                 : valueWanted   ? parseDoubleText(text, length)
                                                 : DoubleConversion{checkDoubleText(text, length)};
    if (converted.status != ConversionStatus::success) scanner.fail(diagnostic::conversionError);
    if (!valueWanted) return;
    if (target.kind == TargetKind::real) {
        *target.real = converted.value;
        return;
    }
    // Truncated to 64 bits; the low 32 bits are stored.
    double truncated = std::trunc(converted.value);
    std::int64_t wide = std::fabs(truncated) >= 9223372036854775808.0 ? 0 : static_cast<std::int64_t>(truncated);
    *target.integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

void deliver(ValueScanner& scanner, const ValueTarget& target) {
    const Token& token = scanner.token();
    switch (token.kind) {
    case TokenClass::nullValue:
    case TokenClass::slash: return;
    case TokenClass::quotedString:
    case TokenClass::plainString:
        if (target.kind != TargetKind::text) scanner.fail(diagnostic::conversionError);
        {
            const char* text = scanner.tokenText();
            std::size_t copied = std::min(token.length, target.width);
            std::memcpy(target.text, text, copied);
            std::memset(target.text + copied, ' ', target.width - copied);
            if (target.longerThanField != nullptr)
                *target.longerThanField =
                    std::any_of(text + copied, text + token.length, [](char c) { return c != ' ' && c != '\0'; });
        }
        return;
    case TokenClass::logicalWord:
        if (target.kind == TargetKind::text) scanner.fail(diagnostic::syntaxError);
        if (target.kind == TargetKind::integer)
            *target.integer = logicalWordValue(token.letter);
        else if (target.real != nullptr)
            *target.real = logicalWordValue(token.letter);
        return;
    case TokenClass::number: deliverNumber(scanner, target); return;
    }
}

// One value request. False: the in-memory record holds no further value.
bool request(ValueScanner& scanner, const ValueTarget& target) {
    if (target.kind != TargetKind::text && scanner.nextWholeNumber()) {
        deliverNumber(scanner, target);
        return true;
    }
    if (!scanner.nextValue(target.kind)) return false;
    deliver(scanner, target);
    return true;
}

// Takes up to count values without keeping them; false at the end of the
// record. Repeats, the state after a slash and a run of plain numbers are
// passed in one step.
bool skip(ValueScanner& scanner, std::int64_t count, std::int64_t& taken) {
    // A number target with nowhere to put the value: only checked.
    ValueTarget target{TargetKind::real};
    taken = 0;
    while (taken < count) {
        if (scanner.listEnded()) {
            taken = count;
            break;
        }
        if (std::int64_t reused = scanner.takeRepeats(count - taken)) {
            taken += reused;
            continue;
        }
        if (std::int64_t passed = scanner.passPlainNumbers(count - taken)) {
            taken += passed;
            continue;
        }
        if (!request(scanner, target)) return false;
        ++taken;
    }
    return true;
}

// The in-memory parse: the channel record its reports name, its copy of the
// text, its scanner.
struct TextParse {
    TextParse() {
        channel.number = internalReadChannel;
        channel.name = internalReadName;
        channel.named = true;
        channel.endBranch = true;  // the end of the text is the parse's end
    }
    Channel channel;
    std::vector<char> copy;
    ValueScanner scanner;
};

TextParse textParse;

}  // namespace

void readValue(std::int32_t number, const ValueTarget& target) {
    Channel& channel = channelFor(number);
    if (DiagnosticCode failure = readRecord(channel))
        reportFatalChannelFailure(ChannelDisposal::release, failure, channel);
    static ValueScanner scanner;
    scanner.start(channel, channel.buffer.data() + channel.recordStart, channel.recordEnd - channel.recordStart, false);
    request(scanner, target);
    releaseChannel(number);
}

char* textParseField(std::size_t width) {
    try {
        textParse.copy.resize(std::max(textParse.copy.size(), width));
    } catch (const std::bad_alloc&) {
        issueDiagnostic(diagnostic::outOfMemory, {});
    }
    return textParse.copy.data();
}

void beginTextParse(const char* text, std::size_t length) {
    if (text != textParse.copy.data()) {
        try {
            textParse.copy.assign(text, text + length);
        } catch (const std::bad_alloc&) {
            issueDiagnostic(diagnostic::outOfMemory, {});
        }
    }
    assert(length <= textParse.copy.size());
    textParse.scanner.start(textParse.channel, textParse.copy.data(), length, true);
}

ParseResult parseValue(const ValueTarget& target) {
    TextParse& parse = textParse;
    if (request(parse.scanner, target)) return ParseResult::delivered;
    reportChannelFailure(ChannelDisposal::keep, diagnostic::endOfFile, parse.channel);
    return ParseResult::endOfFile;
}

ParseResult skipValues(std::int64_t count, std::int64_t& taken) {
    TextParse& parse = textParse;
    if (skip(parse.scanner, count, taken)) return ParseResult::delivered;
    reportChannelFailure(ChannelDisposal::keep, diagnostic::endOfFile, parse.channel);
    return ParseResult::endOfFile;
}

bool parseValueGoesOnWith(char next) { return textParse.scanner.goesOnWith(next); }
