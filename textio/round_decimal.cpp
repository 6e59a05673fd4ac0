// SPDX-License-Identifier: Apache-2.0
// roundDecimal and the digit writer that puts its rounded digits down. The
// exact digits come from the standard library's decimal expansion of the
// double; the rounding (an exact half away from zero) is ours. Magnitudes met
// every day take a fixed-point shortcut that gives the same digits.
#include "textio/round_decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr auto digitPairs = [] {
    std::array<char, 200> table{};
    for (int i = 0; i < 100; ++i) {
        table[2 * i] = static_cast<char>('0' + i / 10);
        table[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return table;
}();

void writePair(std::uint32_t value, char* out) { std::memcpy(out, &digitPairs[2 * value], 2); }

void writeFour(std::uint32_t value, char* out) {
    writePair(value / 100, out);
    writePair(value % 100, out + 2);
}

// Eight digits of value < 10^8 from one product: value / 10^6 in fixed
// point with 48 fraction bits, too large by less than 0.3 x value / 2^48 <
// 1.1e-7. Each pair is the integer part; the fraction times 100 brings the
// next, the excess growing a hundredfold a pair (0.11 at most at the last).
// The exact values at the four pairs lie at least 10^-6, 10^-4, 10^-2 and 1
// below the next whole number, so the excess never changes a digit.
void writeEight(std::uint32_t value, char* out) {
    constexpr int fractionBits = 48;
    constexpr std::uint64_t fraction = (std::uint64_t{1} << fractionBits) - 1;
    std::uint64_t scaled = value * ((std::uint64_t{1} << fractionBits) / 1000000 + 1);
#pragma GCC unroll 4
    for (int i = 0; i < 8; i += 2, scaled = (scaled & fraction) * 100)
        writePair(static_cast<std::uint32_t>(scaled >> fractionBits), out + i);
}

constexpr auto powersOfTen = [] {
    std::array<std::uint64_t, 20> table{};
    table[0] = 1;
    for (std::size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * 10;
    return table;
}();

struct Wide {
    std::uint64_t high, low;
};

// The 128-bit product of two 64-bit numbers, from 32-bit halves.
Wide multiplyWide(std::uint64_t a, std::uint64_t b) {
    std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// magnitude x 10^places rounded half up. A normal double below 2^52 and at
// least 2^-120 is mantissa / 2^shift with shift from 1 to 120, and
// mantissa x 10^places (places <= 19) is exact in 128 bits: adding half of
// 2^shift and dropping the shift's bits rounds the exact product. False
// outside that range or when the result does not fit 64 bits.
[[gnu::hot]] bool roundScaled(double magnitude, int places, std::uint64_t& rounded) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    int biased = static_cast<int>(bits >> 52);
    int shift = 1075 - biased;
    if (biased == 0 || shift < 1 || shift > 120 || places < 0 || places > 19) return false;
    std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    Wide product = multiplyWide(mantissa, powersOfTen[static_cast<std::size_t>(places)]);
    if (shift <= 64) {
        std::uint64_t half = std::uint64_t{1} << (shift - 1);
        product.low += half;
        product.high += product.low < half;
    } else {
        product.high += std::uint64_t{1} << (shift - 65);
    }
    if (shift < 64) {
        if ((product.high >> shift) != 0) return false;
        rounded = (product.low >> shift) | (product.high << (64 - shift));
    } else {
        rounded = product.high >> (shift - 64);
    }
    return true;
}

// The decimal digits of value > 0 (below 10^19): log10 2 ~ 1233 / 2^12 gives
// the count for the bit length, at most one short.
int digitCount(std::uint64_t value) {
    int estimate = (std::bit_width(value) * 1233) >> 12;
    return estimate + (value >= powersOfTen[static_cast<std::size_t>(estimate)]);
}

// The shortcut: the rounded digits are those of magnitude x 10^places rounded
// as an integer, once `places` ends where the rounding cuts. False when
// roundScaled cannot do it or the cut place is not known for sure.
[[gnu::hot]] bool roundInFixedPoint(double magnitude, RoundMode mode, int count, int limit, DecimalDigits& result) {
    std::uint64_t rounded = 0;
    int places = count;
    if (mode == RoundMode::significantDigits) {
        if (count > 19) return false;
        // A first guess of the places from the binary exponent (log10 2 ~
        // 78913 / 2^18), off by at most one: a result with a digit too few or
        // too many shows it, and the other side is tried once. A result of
        // exactly 10^(count-1) could be either, and is left to the expansion.
        int binaryExponent = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
        places = count - ((binaryExponent * 78913) >> 18) - 1;
        for (int attempt = 0;; ++attempt) {
            if (attempt == 2 || !roundScaled(magnitude, places, rounded)) return false;
            if (rounded == powersOfTen[static_cast<std::size_t>(count - 1)]) return false;
            if (rounded < powersOfTen[static_cast<std::size_t>(count - 1)])
                ++places;
            else if (rounded > powersOfTen[static_cast<std::size_t>(count)])
                --places;
            else
                break;
        }
        int exponent = count - places;
        if (rounded == powersOfTen[static_cast<std::size_t>(count)]) {
            rounded /= 10;  // carried out of the first digit: n digits, one place higher
            exponent += 1;
        }
        writeDigits(rounded, result.digits, count);
        result.count = count;
        result.exponent = exponent;
        return true;
    }
    if (!roundScaled(magnitude, places, rounded)) return false;
    if (rounded == 0) {
        result.count = 0;
        return true;
    }
    // A rounded value with more digits than the limit was cut by the limit,
    // not at this place.
    int length = digitCount(rounded);
    if (length > limit) return false;
    writeDigits(rounded, result.digits, length);
    result.count = length;
    result.exponent = length - places;
    return true;
}

// A double is an integer below 2^53 times 2^e, e from -1074 to 971: for e >= 0
// an integer of at most 309 digits, for e < 0 an integer below 2^53 x 5^-e
// (at most 767 digits) over 10^-e. With 767 significant digits the standard
// library writes the expansion whole, nothing rounded.
constexpr int longestExpansion = 767;

// One digit more than any rounding keeps, so the cut part's first digit is
// known: with the rest of the expansion it is half a unit or more exactly
// when that digit is 5 or more.
constexpr int cutDigits = DecimalDigits::maximumCount + 1;

// The first cutDigits digits of the exact expansion, cut, and the E of
// 0.d1d2.. x 10^E.
struct Expansion {
    char digits[cutDigits];
    int exponent;
};

// The expansion written with `significant` digits, rounded by the standard
// library at its last digit. That rounding can reach the first cutDigits
// digits only through a carry, which leaves the digits after them all zero;
// false when they are.
bool writtenExpansion(double magnitude, int significant, Expansion& expansion) {
    char text[longestExpansion + 8];  // d.ddd...e-ddd
    std::to_chars_result written =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, significant - 1);
    assert(written.ec == std::errc{});
    // Digit i (from 1) stands at text[i], but the first at text[0].
    expansion.digits[0] = text[0];
    std::memcpy(expansion.digits + 1, text + 2, cutDigits - 1);
    const char* mark = text + significant + 1;
    assert(*mark == 'e');
    int exponent = 0;
    std::from_chars(mark + 2, written.ptr, exponent);
    expansion.exponent = (mark[1] == '-' ? -exponent : exponent) + 1;
    return significant == longestExpansion ||
           std::any_of(static_cast<const char*>(text + cutDigits + 1), mark, [](char digit) { return digit != '0'; });
}

Expansion exactExpansion(double magnitude) {
    // Eight guard digits settle almost every value at a small fraction of the
    // cost of the whole expansion; the rest (mostly short exact values such
    // as 0.5, whose digits really end in zeros) take the whole of it.
    constexpr int guardDigits = 8;
    Expansion expansion;
    if (!writtenExpansion(magnitude, cutDigits + guardDigits, expansion))
        writtenExpansion(magnitude, longestExpansion, expansion);
    return expansion;
}

DecimalDigits roundExpansion(const Expansion& exact, RoundMode mode, int count, int limit) {
    int wanted = count;
    if (mode == RoundMode::placesAfterPoint) wanted = std::min(count + exact.exponent, limit);
    DecimalDigits result;
    result.exponent = exact.exponent;
    if (wanted < 0) return result;  // nothing reaches that place, not even by rounding
    assert(wanted < cutDigits);
    std::memcpy(result.digits, exact.digits, static_cast<std::size_t>(wanted));
    result.count = wanted;
    if (exact.digits[wanted] < '5') return result;
    int i = wanted - 1;
    while (i >= 0 && result.digits[i] == '9') result.digits[i--] = '0';
    if (i >= 0) {
        ++result.digits[i];
        return result;
    }
    // Carried out of the first digit: 1 followed by zeros, one place higher;
    // by places the string still ends at the same place.
    result.exponent += 1;
    result.count = mode == RoundMode::placesAfterPoint ? std::min(wanted + 1, limit) : wanted;
    result.digits[0] = '1';
    std::fill(result.digits + 1, result.digits + result.count, '0');
    return result;
}

}  // namespace

[[gnu::hot]] void writeDigits(std::uint64_t value, char* out, int count) {
    // From the right: eight digits at a time while more than eight are left,
    // then the rest in 32-bit arithmetic, four, two and one at a time.
    for (; count > 8; count -= 8, value /= 100000000)
        writeEight(static_cast<std::uint32_t>(value % 100000000), out + count - 8);
    auto rest = static_cast<std::uint32_t>(value % 100000000);
    for (; count >= 4; count -= 4, rest /= 10000) writeFour(rest % 10000, out + count - 4);
    if (count >= 2) {
        count -= 2;
        writePair(rest % 100, out + count);
        rest /= 100;
    }
    if (count == 1) out[0] = static_cast<char>('0' + rest % 10);
}

[[gnu::hot]] DecimalDigits roundDecimal(double magnitude, RoundMode mode, int count, int limit) {
    assert(magnitude > 0.0 && std::isfinite(magnitude));
    DecimalDigits result;
    if (!roundInFixedPoint(magnitude, mode, count, limit, result))
        result = roundExpansion(exactExpansion(magnitude), mode, count, limit);
    return result;
}
