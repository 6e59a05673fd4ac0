// SPDX-License-Identifier: Apache-2.0
// The scanner: where each token of a record starts and ends, and what kind of
// token it is, by the free-format rules.
#include "textio/value_scanner.h"

#include "channels/channel_failure.h"
#include "channels/record_input.h"
#include "runtime/reports.h"
#include "textio/number_grammar.h"

#include <algorithm>
#include <new>

namespace {

// A blank between values: a space or a tab. Where a value may end, a line feed
// left inside a record separates too (isSeparator); the padding of a field and
// the blanks around a repeat count or a null are spaces and tabs alone.
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSeparator(char c) { return isBlank(c) || c == '\n'; }
bool isLogicalLetter(char c) { return c == 'T' || c == 't' || c == 'F' || c == 'f'; }
// Characters that end a number or a logical word without being part of it.
bool endsValue(char c) { return isSeparator(c) || c == ',' || c == '/' || c == ')'; }

}  // namespace

void ValueScanner::start(Channel& channel, const char* record, std::size_t length, bool inMemory) {
    channel_ = &channel;
    inMemory_ = inMemory;
    record_ = record;
    end_ = length;
    cursor_ = 0;
    firstToken_ = true;
    commaTaken_ = slashSeen_ = pairOpen_ = false;
    repeatRemaining_ = 0;
    if (tokenBuffer_.size() < maximumStringLength + 1) {
        try {
            tokenBuffer_.resize(maximumStringLength + 1);
        } catch (const std::bad_alloc&) {
            issueDiagnostic(diagnostic::outOfMemory, {});
        }
    }
}

bool ValueScanner::nextValue(TargetKind kind) {
    if (slashSeen_) return true;
    if (repeatRemaining_ > 0) {
        --repeatRemaining_;
    } else {
        commaTaken_ = pairOpen_ = false;
        if (!scan(kind)) return false;
    }
    firstToken_ = false;
    return true;
}

[[gnu::always_inline]] inline bool ValueScanner::passSeparators() {
    while (cursor_ < end_ && isSeparator(record_[cursor_])) ++cursor_;
    if (cursor_ >= end_ || record_[cursor_] != ',' || commaIsNull()) return false;
    ++cursor_;
    while (cursor_ < end_ && isSeparator(record_[cursor_])) ++cursor_;
    return true;
}

bool ValueScanner::nextWholeNumber() {
    if (slashSeen_ || repeatRemaining_ > 0) return false;
    std::size_t from = cursor_;
    commaTaken_ = pairOpen_ = false;
    bool comma = passSeparators();
    if (cursor_ < end_ && scanWholeNumber()) {
        commaTaken_ = comma;
        firstToken_ = false;
        return true;
    }
    cursor_ = from;
    return false;
}

std::int64_t ValueScanner::passPlainNumbers(std::int64_t count) {
    if (slashSeen_ || repeatRemaining_ > 0) return 0;
    const char* const end = record_ + end_;
    std::int64_t passed = 0;
    while (passed < count) {
        std::size_t from = cursor_;
        commaTaken_ = pairOpen_ = false;
        bool comma = passSeparators();
        const char* p = record_ + cursor_;
        if (p < end && isSign(*p)) ++p;
        const char* whole = p;
        p = skipDigits(p, end);
        std::ptrdiff_t digits = p - whole;
        if (p < end && *p == '.') {
            const char* fraction = ++p;
            p = skipDigits(p, end);
            digits += p - fraction;
        }
        if (digits == 0 || digits > maximumExactDigits || (p < end && !endsValue(*p))) {
            cursor_ = from;
            break;
        }
        cursor_ = static_cast<std::size_t>(p - record_);
        commaTaken_ = comma;
        firstToken_ = false;
        ++passed;
    }
    return passed;
}

std::int64_t ValueScanner::takeRepeats(std::int64_t count) {
    std::int64_t taken = std::min<std::int64_t>(repeatRemaining_, count);
    if (taken <= 0) return 0;
    repeatRemaining_ -= static_cast<std::int32_t>(taken);
    firstToken_ = false;
    return taken;
}

bool ValueScanner::goesOnWith(char next) const { return cursor_ >= end_ && !endsValue(next); }

void ValueScanner::fail(DiagnosticCode code) { reportFatalChannelFailure(ChannelDisposal::release, code, *channel_); }

// Moves to the next character that is not a blank; false at the end of
// an in-memory record. On the console blank records are passed over.
bool ValueScanner::skipToToken() {
    for (;;) {
        while (cursor_ < end_ && isSeparator(record_[cursor_])) ++cursor_;
        if (cursor_ < end_) return true;
        if (inMemory_) {
            // The one record is used up; a pair left open there is an error.
            if (pairOpen_) fail(diagnostic::syntaxError);
            return false;
        }
        fetchRecord();
        firstToken_ = true;
    }
}

void ValueScanner::fetchRecord() {
    if (DiagnosticCode failure = readRecord(*channel_)) fail(failure);
    record_ = channel_->buffer.data() + channel_->recordStart;
    end_ = channel_->recordEnd - channel_->recordStart;
    cursor_ = 0;
}

bool ValueScanner::scan(TargetKind kind) {
    for (;;) {
        if (!skipToToken()) return false;
        char c = record_[cursor_];
        if (c == '"' || c == '\'') {
            scanQuoted();
            checkPair();
            return true;
        }
        if (c == ',') {
            if (commaIsNull()) {
                ++cursor_;
                token_ = Token{TokenClass::nullValue};
                checkPair();
                return true;
            }
            ++cursor_;
            commaTaken_ = true;
            continue;
        }
        if (kind == TargetKind::text) {
            // A text field takes a file name, slashes and all; only the
            // value after a repeat count is classified as for a number.
            if (startsRepeatCount())
                scanNumberWithRepeat();
            else
                scanPlain();
            return true;
        }
        if (c == '/') {
            checkPair();
            slashSeen_ = true;
            token_ = Token{TokenClass::slash};
            return true;
        }
        if (c == '(') {
            if (pairOpen_) fail(diagnostic::syntaxError);
            pairOpen_ = true;
            ++cursor_;
            continue;
        }
        if (c == ')') fail(diagnostic::syntaxError);
        if (pairOpen_) {
            scanNumberOrWord(false);
            if (token_.kind != TokenClass::number) fail(diagnostic::syntaxError);
            if (kind == TargetKind::real) closePair();
            return true;
        }
        scanNumberWithRepeat();
        return true;
    }
}

// A token other than a number may not follow an open parenthesis.
void ValueScanner::checkPair() {
    if (pairOpen_) fail(diagnostic::syntaxError);
}

bool ValueScanner::commaIsNull() const {
    if (firstToken_ || commaTaken_) return true;
    if (cursor_ > 0 && (record_[cursor_ - 1] == ',' || record_[cursor_ - 1] == '*')) return true;
    std::size_t back = cursor_;
    while (back > 0 && isBlank(record_[back - 1])) --back;
    return back > 0 && record_[back - 1] == ',';
}

bool ValueScanner::startsRepeatCount() const {
    std::size_t i = cursor_;
    while (i < end_ && isDigit(record_[i])) ++i;
    return i < end_ && record_[i] == '*';
}

// The common number: one that the grammar reads whole, up to a character
// that ends a value or the record's end. It is the token the general scan
// would find there, and its parts are kept, so the conversion reads the text
// no second time. False, the cursor unmoved, when anything else stands there:
// a repeat count, a logical word, a character that no number holds.
[[gnu::always_inline]] inline bool ValueScanner::scanWholeNumber() {
    const char* text = record_ + cursor_;
    const char* end = record_ + end_;
    readNumberParts(text, end, parts_);
    const char* after = parts_.written.end;
    if (after == text || (after != end && !endsValue(*after))) return false;
    const WrittenNumber& number = parts_.written;
    bool period = number.fractionStart != number.wholeEnd;
    bool exponentLetter = number.fractionEnd != after && isExponentLetter(*number.fractionEnd);
    token_ = Token{TokenClass::number};
    token_.start = cursor_;
    token_.length = static_cast<std::size_t>(after - text);
    token_.realForm = period || exponentLetter;
    token_.partsRead = true;
    cursor_ += token_.length;
    return true;
}

// A number or logical word, by the number-target rules; a number ending in
// an asterisk carries a repeat count.
void ValueScanner::scanNumberWithRepeat() {
    scanNumberOrWord(true);
    if (token_.kind != TokenClass::number || token_.length == 0 || record_[token_.start + token_.length - 1] != '*')
        return;
    if (token_.length == 1) fail(diagnostic::syntaxError);
    Int32Conversion count = parseInt32Text(record_ + token_.start, token_.length - 1);
    if (count.status != ConversionStatus::success) fail(diagnostic::conversionError);
    repeatRemaining_ = count.value > 1 ? count.value - 1 : 0;
    if (cursor_ >= end_ || isBlank(record_[cursor_])) {
        token_ = Token{TokenClass::nullValue};
        return;
    }
    // The repeated value starts right after the asterisk.
    char c = record_[cursor_];
    if (c == '"' || c == '\'') return scanQuoted();
    if (c == '/') {
        slashSeen_ = true;
        token_ = Token{TokenClass::slash};
        return;
    }
    if (c == ',') {
        ++cursor_;  // right after an asterisk a comma is a null value
        token_ = Token{TokenClass::nullValue};
        return;
    }
    if (c == '(' || c == ')') fail(diagnostic::syntaxError);
    scanNumberOrWord(false);
}

// A logical word or a number at the cursor. With allowRepeat false a
// number may not end in an asterisk.
void ValueScanner::scanNumberOrWord(bool allowRepeat) {
    char c = record_[cursor_];
    bool periodWord = c == '.' && cursor_ + 1 < end_ && isLogicalLetter(record_[cursor_ + 1]);
    if (periodWord || isLogicalLetter(c)) {
        token_ = Token{TokenClass::logicalWord};
        token_.letter = record_[cursor_ + (periodWord ? 1 : 0)];
        while (cursor_ < end_ && !endsValue(record_[cursor_])) ++cursor_;
        return;
    }
    token_ = Token{TokenClass::number};
    token_.start = cursor_;
    bool period = false, exponentLetter = false;
    while (cursor_ < end_) {
        char d = record_[cursor_];
        if (endsValue(d)) break;
        ++cursor_;
        if (d == '*') {
            if (!allowRepeat) fail(diagnostic::syntaxError);
            break;
        }
        if (isDigit(d) || isSign(d)) continue;
        if (d == '.' && !period) {
            period = true;
            continue;
        }
        if (isExponentLetter(d) && !exponentLetter) {
            exponentLetter = true;
            continue;
        }
        fail(diagnostic::syntaxError);
    }
    token_.length = cursor_ - token_.start;
    token_.realForm = period || exponentLetter;
}

// After the first number of a pair: blanks, a comma, then directly a
// second number, which must open with a digit after its sign and carry
// no sign in its exponent, and the closing parenthesis.
void ValueScanner::closePair() {
    std::size_t i = cursor_;
    while (i < end_ && isBlank(record_[i])) ++i;
    if (i >= end_ || record_[i] != ',') fail(diagnostic::syntaxError);
    WrittenNumber second = readWrittenNumber(record_ + i + 1, record_ + end_);
    if (second.wholeStart == second.wholeEnd || second.exponentSigned || second.end == record_ + end_ ||
        *second.end != ')')
        fail(diagnostic::syntaxError);
    cursor_ = static_cast<std::size_t>(second.end - record_) + 1;
    pairOpen_ = false;
}

void ValueScanner::collect(std::size_t& length, char c) {
    if (length >= maximumStringLength) fail(diagnostic::syntaxError);
    tokenBuffer_[length++] = c;
}

void ValueScanner::scanQuoted() {
    char mark = record_[cursor_++];
    token_ = Token{TokenClass::quotedString};
    std::size_t length = 0;
    for (;;) {
        if (cursor_ >= end_) {
            // On the console a string goes on in the next record.
            if (inMemory_) fail(diagnostic::syntaxError);
            fetchRecord();
            continue;
        }
        char c = record_[cursor_++];
        if (c == mark) {
            if (cursor_ < end_ && record_[cursor_] == mark) {
                ++cursor_;
                collect(length, mark);
                continue;
            }
            break;
        }
        collect(length, c);
    }
    token_.length = length;
}

// A plain string ends at a blank, a comma, a NUL or the end of the
// record; a slash is one of its characters.
void ValueScanner::scanPlain() {
    token_ = Token{TokenClass::plainString};
    std::size_t length = 0;
    while (cursor_ < end_) {
        char c = record_[cursor_];
        if (isSeparator(c) || c == ',' || c == '\0') break;
        collect(length, c);
        ++cursor_;
    }
    token_.length = length;
}
