// SPDX-License-Identifier: Apache-2.0
// How a number is written: the characters of numbers and the order they may
// stand in. The value scanner finds where a number of a record ends by it,
// and the conversion reads its value after it.
#pragma once

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool isSign(char c) { return c == '+' || c == '-'; }

// E, D and Q, either case: D and Q stand for double and quadruple precision
// and mean the same here.
inline bool isExponentLetter(char c) {
    switch (c) {
    case 'E':
    case 'e':
    case 'D':
    case 'd':
    case 'Q':
    case 'q': return true;
    default: return false;
    }
}

// The parts of a number as written: [sign] digits [. digits] [exponent]. The
// exponent is introduced by a letter, which is consumed, or directly by a
// sign, which becomes its own; one sign may stand before its first non-zero
// digit. Any part may be empty.
struct WrittenNumber {
    bool negative = false;
    const char* wholeStart = nullptr;  // the digits before the period
    const char* wholeEnd = nullptr;
    const char* fractionStart = nullptr;  // the digits after it
    const char* fractionEnd = nullptr;
    bool exponentSigned = false;  // a sign was written in the exponent
    bool exponentNegative = false;
    const char* exponentStart = nullptr;  // the exponent's digits after its sign
    const char* exponentEnd = nullptr;
    const char* end = nullptr;  // the first character that does not fit, or the end
};

inline const char* skipDigits(const char* p, const char* end) {
    while (p < end && isDigit(*p)) ++p;
    return p;
}

inline void ignoreDigit(unsigned) {}

// The digits from p on, each handed to onDigit as its value (0 to 9) as it
// passes; returns the first character that is no digit, or end.
template <typename Digit>
[[gnu::always_inline]] inline const char* passDigits(const char* p, const char* end, Digit& onDigit) {
    for (; p < end; ++p) {
        unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9) break;
        onDigit(digit);
    }
    return p;
}

// Reads the longest number that [text, end) starts with, handing each digit
// before the exponent to onMantissaDigit as it passes: the conversion reads
// the value on the same pass. Inline: it runs for every field of every data
// line.
template <typename MantissaDigit = void (*)(unsigned)>
[[gnu::always_inline]] inline WrittenNumber readWrittenNumber(const char* text, const char* end,
                                                              MantissaDigit onMantissaDigit = ignoreDigit) {
    WrittenNumber number;
    const char* p = text;
    if (p < end && isSign(*p)) number.negative = *p++ == '-';
    number.wholeStart = p;
    p = passDigits(p, end, onMantissaDigit);
    number.wholeEnd = p;
    if (p < end && *p == '.') ++p;
    number.fractionStart = p;
    p = passDigits(p, end, onMantissaDigit);
    number.fractionEnd = p;
    number.exponentStart = number.exponentEnd = number.end = p;
    if (p == end || !(isExponentLetter(*p) || isSign(*p))) return number;
    if (isExponentLetter(*p)) ++p;
    if (p < end && isSign(*p)) {
        number.exponentSigned = true;
        number.exponentNegative = *p++ == '-';
    }
    number.exponentStart = p;
    while (p < end && *p == '0') ++p;
    bool onlyZeros = true;
    if (p < end && isDigit(*p)) {
        onlyZeros = false;
        p = skipDigits(p, end);
    }
    // A sign after leading zeros: the zeros do not count.
    if (p < end && isSign(*p) && !number.exponentSigned && onlyZeros) {
        number.exponentSigned = true;
        number.exponentNegative = *p++ == '-';
        number.exponentStart = p;
        p = skipDigits(p, end);
    }
    number.exponentEnd = number.end = p;
    return number;
}
