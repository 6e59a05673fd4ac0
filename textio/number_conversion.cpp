// SPDX-License-Identifier: Apache-2.0
// parseInt32Text, parseDoubleText and logicalWordValue. The double conversion
// takes the number's parts as the grammar reads them, keeps at most 27
// significant digits and hands them, with their decimal exponent, to
// std::from_chars as a short normalised text: from_chars rounds correctly
// (ties to even) whatever the locale and the rounding mode. Small cases take
// one exact floating-point operation instead.
#include "textio/number_conversion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace {

constexpr int maximumKeptDigits = 27;

// A written exponent of 10^18 or more counts as 10^18. No text in memory comes
// near 10^17 characters, so the digits after the point and the dropped digits
// move the decimal exponent by less than that: a saturated exponent stays far
// outside the double range, and the sum stays well inside 64 bits.
constexpr std::int64_t exponentCap = 1000000000000000000;

// The decimal value of a number: an integer of at most 27 digits (the first
// not zero) times 10^power. Beyond these powers every value overflows
// (>= 10^309) or lies below half the smallest subnormal (< 10^27 x 10^-352).
constexpr std::int64_t overflowPower = 309;
constexpr std::int64_t underflowPower = -352;

// The magnitude of mantissa x 10^exponent, where mantissa is length digits
// with perhaps one period among them, and the same value is an integer of at
// most 27 digits times 10^power; false when it rounds beyond the largest
// double.
bool nearestDouble(const char* mantissa, int length, std::int64_t exponent, std::int64_t power, double& result) {
    if (power >= overflowPower) return false;
    if (power <= underflowPower) {
        result = 0.0;
        return true;
    }
    // The mantissa, an 'e', and an exponent of at most four digits and a sign.
    char text[maximumKeptDigits + 8];
    char* end = std::copy(mantissa, mantissa + length, text);
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;
    double value = 0.0;
    std::from_chars_result converted = std::from_chars(text, end, value, std::chars_format::scientific);
    if (converted.ec == std::errc::result_out_of_range) {
        // Reported both for overflow and for underflow. An integer times a
        // positive power of ten is at least 1, so the power's sign tells
        // which; underflow gives zero.
        if (power > 0) return false;
        value = 0.0;
    }
    result = value;
    return true;
}

}  // namespace

Int32Conversion parseInt32Text(const char* text, std::size_t length) {
    std::size_t i = 0;
    bool negative = false;
    if (i < length && isSign(text[i])) negative = text[i++] == '-';
    std::int64_t magnitude = 0;
    for (; i < length; ++i) {
        if (!isDigit(text[i])) return {ConversionStatus::badCharacter, 0};
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > std::int64_t{1} << 31) return {ConversionStatus::outOfRange, 0};
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return {ConversionStatus::outOfRange, 0};
    return {ConversionStatus::success, static_cast<std::int32_t>(value)};
}

namespace {

// An integer of at most 19 digits times 10^power is below the largest double
// while power < 289; one of at most 27 digits while power < 281.
constexpr std::int64_t surelyInRangeShort = 289;
constexpr std::int64_t surelyInRangeLong = 281;

}  // namespace

// With valueWanted false the value is left 0 wherever the power shows that it
// cannot overflow.
DoubleConversion convertAnyNumberParts(const NumberParts& parts, bool valueWanted) {
    const WrittenNumber& number = parts.written;
    const std::uint64_t mantissa = parts.mantissa;
    const char *const wholeStart = number.wholeStart, *const wholeEnd = number.wholeEnd;
    const char *const fractionStart = number.fractionStart, *const fractionEnd = number.fractionEnd;
    std::int64_t exponent = 0;
    for (const char* p = number.exponentStart; p < number.exponentEnd; ++p)
        exponent = exponent < exponentCap / 10 ? exponent * 10 + (*p - '0') : exponentCap;
    if (number.exponentNegative) exponent = -exponent;
    const std::int64_t afterPoint = fractionEnd - fractionStart;

    double magnitude;
    if ((wholeEnd - wholeStart) + afterPoint <= maximumExactDigits) {
        if (mantissa == 0) return {ConversionStatus::success, 0.0};
        std::int64_t power = exponent - afterPoint;
        if (!valueWanted && power < surelyInRangeShort) return {ConversionStatus::success, 0.0};
        if (mantissa <= largestExactInteger && power >= -22 && power <= 22) {
            // Both operands exact: one correctly rounded operation.
            double value = static_cast<double>(mantissa);
            magnitude = power < 0 ? value / exactPowersOfTen[-power] : value * exactPowersOfTen[power];
        } else {
            // The digits as written, the period included, with the written
            // exponent.
            int written = static_cast<int>(fractionEnd - wholeStart);
            if (!nearestDouble(wholeStart, written, exponent, power, magnitude))
                return {ConversionStatus::outOfRange, 0.0};
        }
    } else {
        // The significant digits: from the first non-zero one on, at most 27
        // kept; the dropped ones still move the point.
        const char* first = wholeStart;
        while (first < wholeEnd && *first == '0') ++first;
        if (first == wholeEnd) {
            first = fractionStart;
            while (first < fractionEnd && *first == '0') ++first;
            if (first == fractionEnd) return {ConversionStatus::success, 0.0};
        }
        char digits[maximumKeptDigits];
        int kept = 0;
        std::int64_t significant = 0;
        if (first < wholeEnd) {
            significant = wholeEnd - first;
            kept = static_cast<int>(std::min<std::int64_t>(significant, maximumKeptDigits));
            std::copy(first, first + kept, digits);
            first = fractionStart;
        }
        significant += fractionEnd - first;
        int more = static_cast<int>(std::min<std::int64_t>(fractionEnd - first, maximumKeptDigits - kept));
        std::copy(first, first + more, digits + kept);
        kept += more;
        std::int64_t power = exponent - afterPoint + (significant - kept);
        if (!valueWanted && power < surelyInRangeLong) return {ConversionStatus::success, 0.0};
        if (!nearestDouble(digits, kept, power, power, magnitude)) return {ConversionStatus::outOfRange, 0.0};
    }
    return {ConversionStatus::success, number.negative ? -magnitude : magnitude};
}

namespace {

DoubleConversion convertDoubleText(const char* text, std::size_t length, bool valueWanted) {
    NumberParts parts;
    readNumberParts(text, text + length, parts);
    if (parts.written.end != text + length) return {ConversionStatus::badCharacter, 0.0};
    return convertAnyNumberParts(parts, valueWanted);
}

}  // namespace

DoubleConversion parseDoubleText(const char* text, std::size_t length) { return convertDoubleText(text, length, true); }

ConversionStatus checkDoubleText(const char* text, std::size_t length) {
    return convertDoubleText(text, length, false).status;
}

std::int32_t logicalWordValue(char firstLetter) { return firstLetter == 'T' || firstLetter == 't' ? -1 : 0; }
