// SPDX-License-Identifier: Apache-2.0
// Finding the next free-format token of a record and where it ends:
// separators, null values, repeat counts, the slash that ends a list, quoted
// and plain strings, logical words, numbers and parenthesised pairs. What a
// token becomes in its target is the value reader's part.
#pragma once

#include "channels/channel.h"
#include "runtime/diagnostic_code.h"
#include "textio/number_conversion.h"
#include "textio/value_reader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum class TokenClass { nullValue, slash, quotedString, plainString, logicalWord, number };

struct Token {
    TokenClass kind = TokenClass::nullValue;
    std::size_t start = 0;   // number: its characters in the record
    std::size_t length = 0;  // number: in the record; strings: in the token buffer
    bool realForm = false;   // a number with a period or an exponent letter
    char letter = 0;         // logical word: its first letter
    bool partsRead = false;  // number: read whole by the grammar, its parts kept (numberParts)
};

// One scanner serves console requests and in-memory parses alike. On the
// console it fetches the channel's next record when one runs out; in memory
// the one record is all there is.
class ValueScanner {
public:
    // Console: the channel's current record; in memory: the private copy.
    void start(Channel& channel, const char* record, std::size_t length, bool inMemory);

    // Finds the token that answers the next value request, as a target of
    // this kind reads it: once a slash ended the list, the slash again; while
    // a repeat count lasts, the repeated token; else the next token of the
    // record. False: the in-memory record holds no further value.
    bool nextValue(TargetKind kind);
    // The common request, taken in one step: no slash seen and no repeat
    // count left, and after blanks (and a comma that is no null value) a
    // number that the grammar reads whole. Then it is the token nextValue
    // would find, its parts kept (numberParts), and the result is true;
    // otherwise false, and nothing has changed for nextValue.
    bool nextWholeNumber();
    // Passes over up to `count` values that are only checked, as that many
    // requests would, while each is a number of the plainest form: [sign]
    // digits [. digits], 1 to 19 digits, no exponent, up to a character that
    // ends a value. Such a number is in range whatever its digits, so none
    // is converted. Stops before anything else (the token is then the last
    // one another request took); returns how many it passed.
    std::int64_t passPlainNumbers(std::int64_t count);
    // Takes up to `count` repetitions that a repeat count has left, in one
    // step; returns how many it took (0 when none are left).
    std::int64_t takeRepeats(std::int64_t count);
    bool listEnded() const { return slashSeen_; }

    const Token& token() const { return token_; }
    // A number's parts, when the scan read them (token().partsRead).
    const NumberParts& numberParts() const { return parts_; }
    // A number's characters, or a string's collected characters.
    const char* tokenText() const {
        return token_.kind == TokenClass::number ? record_ + token_.start : tokenBuffer_.data();
    }
    // Whether the last token would go on with `next` placed right after the
    // record: it ran up to the record's end (a slash stays under the cursor)
    // and `next` is no character that ends a value.
    bool goesOnWith(char next) const;

    [[noreturn]] void fail(DiagnosticCode code);

private:
    bool skipToToken();
    // Moves the cursor over blanks and a comma that is no null value, as a
    // request's scan does, to where the next value starts; true when it took
    // a comma.
    bool passSeparators();
    void fetchRecord();
    bool scan(TargetKind kind);
    void checkPair();
    bool commaIsNull() const;
    bool startsRepeatCount() const;
    bool scanWholeNumber();
    void scanNumberWithRepeat();
    void scanNumberOrWord(bool allowRepeat);
    void closePair();
    void collect(std::size_t& length, char c);
    void scanQuoted();
    void scanPlain();

    Channel* channel_ = nullptr;
    bool inMemory_ = false;
    const char* record_ = nullptr;
    std::size_t cursor_ = 0, end_ = 0;
    bool firstToken_ = true, commaTaken_ = false, slashSeen_ = false, pairOpen_ = false;
    std::int32_t repeatRemaining_ = 0;
    Token token_;
    NumberParts parts_;
    std::vector<char> tokenBuffer_;
};
