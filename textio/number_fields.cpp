// SPDX-License-Identifier: Apache-2.0
// formatIntegerField and formatRealField: the choice of the real field's form
// and its layout; the digits come from roundDecimal.
#include "textio/number_fields.h"

#include "textio/round_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int significantDigits = 15;
constexpr int fixedFormWidth = 19;
constexpr int decisionPlaces = 17;
constexpr int decisionDigitLimit = 24;

// NaN and the infinities: left-aligned behind one blank.
void placeLeft(const char* text, int length, char* field) {
    std::memset(field, ' ', realFieldWidth);
    std::memcpy(field + 1, text, static_cast<std::size_t>(length));
}

// The fifteen digits with the point after the first integerDigits of them,
// right-justified in the fixed form's positions; digits the rounding did not
// give (it ran out of significant ones) are zeros.
[[gnu::hot]] void writeFixedForm(bool negative, const DecimalDigits& digits, int integerDigits, char* field) {
    std::memset(field, ' ', realFieldWidth);
    char* text = field + fixedFormWidth - significantDigits;
    std::memcpy(text, digits.digits, significantDigits);
    for (int i = digits.count; i < significantDigits; ++i) text[i] = '0';
    // The integer digits move one to the left to make room for the point.
    for (int i = 0; i < integerDigits; ++i) text[i - 1] = text[i];
    text[integerDigits - 1] = '.';
    char* start = text - 1;
    if (integerDigits == 0) *--start = '0';
    if (negative) *--start = '-';
}

void writeExponentForm(bool negative, const DecimalDigits& digits, char* field) {
    char text[realFieldWidth];
    int length = 0;
    if (negative) text[length++] = '-';
    text[length++] = digits.digits[0];
    text[length++] = '.';
    std::memcpy(text + length, digits.digits + 1, significantDigits);
    length += significantDigits;
    int exponent = digits.exponent - 1;
    text[length++] = 'E';
    text[length++] = exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    text[length++] = static_cast<char>('0' + magnitude / 100);
    text[length++] = static_cast<char>('0' + magnitude / 10 % 10);
    text[length++] = static_cast<char>('0' + magnitude % 10);
    std::memset(field, ' ', realFieldWidth);
    std::memcpy(field + realFieldWidth - length, text, static_cast<std::size_t>(length));
}

// The fixed form without the decision digits, for 0.1 <= magnitude < 10^15
// with E integer digits (E from 0 to 15): the rounding at 15 - E places gives
// the fixed form's digits, and unless it carries into a new digit or gives
// fifteen nines, the decision agrees. The decision digits (17 places) lie
// within half a unit of their 17th place of the magnitude, so a carry of
// theirs into a new digit, or fifteen nines and a 16th digit of 5 or more,
// needs a magnitude that the 15-digit rounding takes to fifteen nines or
// beyond. False: decide by the decision digits.
[[gnu::hot]] bool writeUsualFixedForm(bool negative, double magnitude, char* field) {
    if (!(magnitude >= 0.1 && magnitude < 1e15)) return false;
    // Powers of ten up to 10^15 are exact doubles: the count is exact.
    int exponent = 0;
    for (double power = 1.0; power <= magnitude; power *= 10.0) ++exponent;
    int places = significantDigits - exponent;
    DecimalDigits fixed = roundDecimal(magnitude, RoundMode::placesAfterPoint, places, fixedFormWidth);
    if (fixed.exponent != exponent || std::memcmp(fixed.digits, "999999999999999", significantDigits) == 0)
        return false;
    writeFixedForm(negative, fixed, exponent, field);
    return true;
}

}  // namespace

[[gnu::hot]] void formatIntegerField(std::int32_t value, char field[integerFieldWidth]) {
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::memset(field, ' ', integerFieldWidth);
    int position = integerFieldWidth;
    do {
        field[--position] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) field[--position] = '-';
}

[[gnu::hot]] void formatRealField(double value, char field[realFieldWidth]) {
    if (std::isnan(value)) return placeLeft("NaN", 3, field);
    if (std::isinf(value)) return value > 0 ? placeLeft("Infinity", 8, field) : placeLeft("-Infinity", 9, field);
    if (value == 0.0) {
        std::memset(field, ' ', realFieldWidth);
        std::memcpy(field + 2, "0.000000000000000E+000", 22);
        return;
    }
    bool negative = std::signbit(value);
    double magnitude = std::fabs(value);
    if (writeUsualFixedForm(negative, magnitude, field)) return;
    // Below 0.09 the decision digits are at most 0.09 (or none), far from the
    // fifteen nines that would carry them to 0.1; from 10^15 on they have 16
    // integer digits: the exponent form either way.
    if (magnitude < 0.09 || magnitude >= 1e15)
        return writeExponentForm(negative, roundDecimal(magnitude, RoundMode::significantDigits, significantDigits + 1),
                                 field);
    DecimalDigits decision = roundDecimal(magnitude, RoundMode::placesAfterPoint, decisionPlaces, decisionDigitLimit);
    int exponent = decision.exponent;
    if (decision.count > significantDigits && std::memcmp(decision.digits, "999999999999999", significantDigits) == 0 &&
        decision.digits[significantDigits] >= '5')
        exponent += 1;  // the 15-digit rounding carries into a new digit
    if (decision.count > 0 && exponent >= 0 && exponent <= significantDigits) {
        int places = significantDigits - exponent;
        DecimalDigits fixed = roundDecimal(magnitude, RoundMode::placesAfterPoint, places, fixedFormWidth);
        return writeFixedForm(negative, fixed, exponent, field);
    }
    writeExponentForm(negative, roundDecimal(magnitude, RoundMode::significantDigits, significantDigits + 1), field);
}
