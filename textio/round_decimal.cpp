// SPDX-License-Identifier: Apache-2.0
// The exact decimal expansion of a double and its half-up rounding. A double
// is m x 2^e; its first digits are those of floor(m x 2^e x 10^k) for a k that
// leaves a few more digits than wanted, computed in a fixed big integer, or,
// for the magnitudes met every day, in 64-bit and 128-bit fixed point.
#include "textio/round_decimal.h"

#include "textio/big_integer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cassert>
#include <cmath>
#include <cstring>

namespace {

// Writes the decimal digits of value (not zero) into out, returns their number.
int decimalDigitsOf(BigInteger value, char* out, int room) {
    char reversed[400];
    int length = 0;
    while (!value.isZero()) {
        std::uint32_t chunk = value.divideSmall(1000000000);
        bool last = value.isZero();
        for (int i = 0; i < 9 && (!last || chunk != 0); ++i) {
            reversed[length++] = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    }
    int kept = std::min(length, room);
    for (int i = 0; i < kept; ++i) out[i] = reversed[length - 1 - i];
    return length;
}

// A binary fraction of exactly 128 bits, f / 2^128, as four 32-bit words
// (least significant first): multiplying it by 10^9 moves its next nine
// decimal digits above the point, with nothing lost below.
struct BinaryFraction {
    std::uint32_t words[4] = {};

    // f = bits x 2^(128 - fractionBits), bits < 2^fractionBits <= 2^128.
    BinaryFraction(std::uint64_t bits, int fractionBits) {
        assert(fractionBits >= 1 && fractionBits <= 128);
        int shift = 128 - fractionBits;
        for (int i = 0; i < 4; ++i) {
            // Word i holds bits [32i, 32i + 32) of bits << shift.
            int from = 32 * i - shift;  // the source bit that lands on bit 32i
            std::uint64_t word = 0;
            if (from >= 0)
                word = from < 64 ? bits >> from : 0;
            else if (from > -32)
                word = bits << -from;
            words[i] = static_cast<std::uint32_t>(word);
        }
    }

    bool isZero() const { return (words[0] | words[1] | words[2] | words[3]) == 0; }

    // The next nine digits, as a number below 10^9.
    std::uint32_t nextNineDigits() {
        std::uint64_t carry = 0;
        for (std::uint32_t& word : words) {
            std::uint64_t product = std::uint64_t{word} * 1000000000u + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        return static_cast<std::uint32_t>(carry);
    }
};

// The quick way, for a magnitude below 2^64 whose fraction has at most 128
// bits (about 2.9e-39 and up: every value a histogram usually holds): the
// integer part's digits, then the fraction's, nine at a time, until `count`
// significant digits are there or the fraction ends. False when the
// magnitude is outside that range.
bool quickExactDigits(std::uint64_t mantissa, int exponent, int count, DecimalDigits& result) {
    if (exponent > 11 || exponent < -128) return false;
    std::uint64_t integerPart = mantissa, fractionBits = 0;
    if (exponent < 0) {
        int shift = -exponent;
        integerPart = shift < 64 ? mantissa >> shift : 0;
        fractionBits = shift < 64 ? mantissa & ((std::uint64_t{1} << shift) - 1) : mantissa;
    } else {
        integerPart = mantissa << exponent;
    }
    // At most 20 integer digits, and 128 fraction digits (a fraction of k
    // bits has k decimal places) in whole groups of nine.
    char text[20 + 9 * 15];
    int length = 0, first = -1;  // first: where the significant digits start
    if (integerPart != 0) {
        length = static_cast<int>(std::to_chars(text, text + 20, integerPart).ptr - text);
        first = 0;
    }
    int point = length;
    if (exponent < 0) {
        BinaryFraction fraction(fractionBits, -exponent);
        while ((first < 0 || length - first < count) && !fraction.isZero()) {
            std::uint32_t group = fraction.nextNineDigits();
            writeDigits(group, text + length, 9);
            if (first < 0 && group != 0) {
                first = length;
                while (text[first] == '0') ++first;
            }
            length += 9;
        }
    }
    assert(first >= 0);
    result.exponent = point - first;  // zeros after the point lower it
    int kept = std::min(length - first, count);
    std::memcpy(result.digits, text + first, static_cast<std::size_t>(kept));
    std::fill(result.digits + kept, result.digits + count, '0');  // what is left is exact zeros
    result.count = count;
    return true;
}

// The 128-bit product of two 64-bit numbers, from 32-bit halves.
struct Wide {
    std::uint64_t high, low;
};
Wide multiplyWide(std::uint64_t a, std::uint64_t b) {
    std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

}  // namespace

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

[[gnu::hot]] bool roundScaled(double magnitude, int places, std::uint64_t& rounded) {
    assert(magnitude > 0.0 && std::isfinite(magnitude));
    static constexpr auto powers = [] {
        std::array<std::uint64_t, 20> table{};
        table[0] = 1;
        for (std::size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * 10;
        return table;
    }();
    std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    int biased = static_cast<int>(bits >> 52);
    // magnitude = mantissa / 2^shift, shift from 1 to 120 (normal numbers only).
    int shift = 1075 - biased;
    if (biased == 0 || shift < 1 || shift > 120 || places < 0 || places > 19) return false;
    std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    // mantissa x 10^places is exact in 128 bits; add half of 2^shift, then
    // drop the shift's bits: the exact product rounded half up.
    Wide product = multiplyWide(mantissa, powers[static_cast<std::size_t>(places)]);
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

DecimalDigits exactDigits(double magnitude, int count) {
    assert(magnitude > 0.0 && std::isfinite(magnitude) && count <= DecimalDigits::maximumCount);
    std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    int biased = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    if (DecimalDigits quick; quickExactDigits(mantissa, exponent, count, quick)) return quick;
    // log10 may miss the true decimal exponent by one either way; two spare
    // digits cover that.
    int estimate = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    int scale = std::max(0, count + 2 - estimate);

    BigInteger value(mantissa);
    value.multiplyPowerOfTen(scale);
    if (exponent >= 0)
        value.shiftLeft(exponent);
    else
        value.shiftRight(-exponent);

    DecimalDigits result;
    int length = decimalDigitsOf(value, result.digits, count);
    assert(length >= count);
    result.count = count;
    result.exponent = length - scale;
    return result;
}

DecimalDigits roundDigits(const DecimalDigits& exact, RoundMode mode, int count, int limit) {
    int wanted = count;
    if (mode == RoundMode::placesAfterPoint) wanted = std::min(count + exact.exponent, limit);
    DecimalDigits result;
    result.exponent = exact.exponent;
    if (wanted < 0) return result;  // nothing reaches that place, not even by rounding
    assert(wanted < exact.count);
    std::memcpy(result.digits, exact.digits, static_cast<std::size_t>(wanted));
    result.count = wanted;
    if (exact.digits[wanted] < '5') {
        if (wanted == 0) result.count = 0;
        return result;
    }
    int i = wanted - 1;
    while (i >= 0 && result.digits[i] == '9') result.digits[i--] = '0';
    if (i >= 0) {
        ++result.digits[i];
        return result;
    }
    // Carried out of the first digit: 1 followed by zeros, one place higher.
    result.digits[0] = '1';
    std::fill(result.digits + 1, result.digits + std::max(wanted, 1), '0');
    result.exponent += 1;
    if (mode == RoundMode::placesAfterPoint) {
        result.count = std::min(wanted + 1, limit);
        std::fill(result.digits + 1, result.digits + result.count, '0');
    } else {
        result.count = wanted;
    }
    return result;
}

DecimalDigits roundDecimal(double magnitude, RoundMode mode, int count, int limit) {
    return roundDigits(exactDigits(magnitude, DecimalDigits::maximumCount), mode, count, limit);
}
