// SPDX-License-Identifier: Apache-2.0
// Number texts to values: 32-bit integers, doubles (correctly rounded from at
// most 27 significant digits), and the value of a logical word. Pure
// computation: no state, no allocation, no message.
#pragma once

#include "textio/number_grammar.h"

#include <cstddef>
#include <cstdint>

enum class ConversionStatus { success, badCharacter, outOfRange };

struct Int32Conversion {
    ConversionStatus status = ConversionStatus::success;
    std::int32_t value = 0;
};

struct DoubleConversion {
    ConversionStatus status = ConversionStatus::success;
    double value = 0.0;
};

// [sign] digits; empty text or a lone sign is 0.
Int32Conversion parseInt32Text(const char* text, std::size_t length);

// [sign] mantissa (digits with at most one period, possibly none) and an
// optional exponent introduced by E, D or Q (either case) or directly by a
// sign; one exponent sign may stand before its first non-zero digit. Digits
// past the 27th significant one are dropped without rounding. A mantissa
// without a non-zero digit gives +0.0; underflow gives a signed zero; a
// magnitude above the largest double is out of range.
DoubleConversion parseDoubleText(const char* text, std::size_t length);

// The status parseDoubleText gives, for a value that is read only to be
// passed over: the text is checked as there, but a value that cannot lie
// beyond the largest double is not converted.
ConversionStatus checkDoubleText(const char* text, std::size_t length);

// A number as the grammar reads it, with the integer that its mantissa digits
// make (exact while there are at most 19 of them): what the conversion needs,
// taken in one pass over the text.
struct NumberParts {
    WrittenNumber written;
    std::uint64_t mantissa = 0;
};

// Reads into parts the longest number that [text, end) starts with. Inline:
// it runs for every field of every data line.
[[gnu::always_inline]] inline void readNumberParts(const char* text, const char* end, NumberParts& parts) {
    std::uint64_t mantissa = 0;
    parts.written = readWrittenNumber(text, end, [&mantissa](unsigned digit) { mantissa = mantissa * 10 + digit; });
    parts.mantissa = mantissa;
}

inline constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Up to 19 digits read as an integer fit in 64 bits; integers up to 2^53
// are exact doubles.
inline constexpr int maximumExactDigits = 19;
inline constexpr std::uint64_t largestExactInteger = std::uint64_t{1} << 53;

// parseDoubleText, or with valueWanted false checkDoubleText, of a number
// already read whole.
DoubleConversion convertAnyNumberParts(const NumberParts& parts, bool valueWanted);

// convertAnyNumberParts, the common case inline: no exponent, at most 19
// digits that make a non-zero exact double, at most 22 of them after the
// point. Such a number is in range, and its value is one correctly rounded
// division of two exact doubles.
inline DoubleConversion convertNumberParts(const NumberParts& parts, bool valueWanted) {
    const WrittenNumber& number = parts.written;
    std::ptrdiff_t afterPoint = number.fractionEnd - number.fractionStart;
    if (number.exponentEnd != number.fractionEnd || parts.mantissa == 0 || parts.mantissa > largestExactInteger ||
        afterPoint > 22 || (number.wholeEnd - number.wholeStart) + afterPoint > maximumExactDigits)
        return convertAnyNumberParts(parts, valueWanted);
    if (!valueWanted) return {};
    double magnitude = static_cast<double>(parts.mantissa) / exactPowersOfTen[afterPoint];
    return {ConversionStatus::success, number.negative ? -magnitude : magnitude};
}

// -1 for a word starting with T or t, 0 for F or f.
std::int32_t logicalWordValue(char firstLetter);
