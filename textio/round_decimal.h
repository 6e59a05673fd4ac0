// SPDX-License-Identifier: Apache-2.0
// The decimal digits of a double's exact value, rounded to nearest with an
// exact half rounding away from zero: the one source of the digits in a real
// field.
#pragma once

#include <cstdint>

// Digits d1..dn (d1 not zero) and exponent E with magnitude ~ 0.d1..dn x 10^E.
// count 0 means no significant digit survived the rounding.
struct DecimalDigits {
    static constexpr int maximumCount = 24;
    char digits[maximumCount];
    int count = 0;
    int exponent = 0;
};

enum class RoundMode { significantDigits, placesAfterPoint };

// Rounds a finite magnitude > 0: by significant digits keeps n = count
// digits; by places keeps the digits down to `count` places after the point,
// n = count + E (E before rounding) but at most `limit`. A carry out of the
// first digit gives 1 and zeros and raises E; by places the string then gains
// a digit (within the limit). n is at most 24.
DecimalDigits roundDecimal(double magnitude, RoundMode mode, int count, int limit = 0);

// Writes the last `count` decimal digits of value, leading zeros included.
void writeDigits(std::uint64_t value, char* out, int count);
