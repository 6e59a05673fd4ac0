// SPDX-License-Identifier: Apache-2.0
// The 12- and 24-character number fields: the worked examples and boundaries,
// then a sweep against digits computed another way (the standard library's
// exact expansion, rounded half up here).
#include "textio/number_fields.h"

#include "tests/support/reference_field.h"
#include "tests/support/test_seed.h"
#include "tests/textio/guard_digit_runs.h"
#include "textio/round_decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string realField(double value) {
    char field[realFieldWidth];
    formatRealField(value, field);
    return {field, realFieldWidth};
}

std::string integerField(std::int32_t value) {
    char field[integerFieldWidth];
    formatIntegerField(value, field);
    return {field, integerFieldWidth};
}

double below(double value, int steps) {
    for (int i = 0; i < steps; ++i) value = std::nextafter(value, 0.0);
    return value;
}

TEST(IntegerField, RightJustifiedWithSign) {
    struct Case {
        std::int32_t value;
        const char* field;
    } cases[] = {
        {0, "           0"},
        {42, "          42"},
        {-7, "          -7"},
        {2147483647, "  2147483647"},
        {-2147483647 - 1, " -2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(integerField(c.value), c.field) << c.value;
}

// The last `count` digits as the standard library writes them, zeros before.
std::string lastDigits(std::uint64_t value, int count) {
    char text[24];
    std::string digits(text, std::to_chars(text, text + sizeof text, value).ptr);
    digits.insert(0, 20 - digits.size(), '0');
    return digits.substr(digits.size() - static_cast<std::size_t>(count));
}

// Groups of eight digits come from one fixed-point product whose excess
// grows a hundredfold a pair: a carry boundary in any pair would show it.
TEST(DecimalDigits, WrittenAtEveryCountAndCarryBoundary) {
    std::vector<std::uint64_t> values{0, 1, 99999999, 100000000, 999999999999999, 18446744073709551615u};
    for (std::uint64_t power = 1; power <= 100000000; power *= 10)
        for (std::uint64_t multiple : {1, 2, 5, 9, 10, 99})
            for (std::uint64_t value : {multiple * power - 1, multiple * power, multiple * power + 1})
                for (std::uint64_t high : {0ull, 7ull, 1234567ull}) values.push_back(high * 100000000 + value);
    for (std::uint64_t value = 0; value < 100000000; value += 9973) values.push_back(value + 4321000000000000);
    for (std::uint64_t value : values)
        for (int count = 1; count <= 20; ++count) {
            char out[20];
            writeDigits(value, out, count);
            ASSERT_EQ(std::string(out, static_cast<std::size_t>(count)), lastDigits(value, count)) << value;
        }
}

TEST(RealField, WorkedExamplesAndBoundaries) {
    struct Case {
        double value;
        const char* field;
    } cases[] = {
        {0.0, "  0.000000000000000E+000"},
        {-0.0, "  0.000000000000000E+000"},
        {1.0, "   1.00000000000000     "},
        {-1.0, "  -1.00000000000000     "},
        {1.5, "   1.50000000000000     "},
        {20.0, "   20.0000000000000     "},
        {1.0e8, "   100000000.000000     "},
        {123456789.0, "   123456789.000000     "},
        {12345.678, "   12345.6780000000     "},
        {0.1, "  0.100000000000000     "},
        {1.0 / 3.0, "  0.333333333333333     "},
        {2.0 / 3.0, "  0.666666666666667     "},
        {-2.5, "  -2.50000000000000     "},
        {0.05, "  5.000000000000000E-002"},
        {1.0e-5, "  1.000000000000000E-005"},
        {999999999999999.0, "   999999999999999.     "},
        {1.0e15, "  1.000000000000000E+015"},
        {999999999999999.5, "  9.999999999999995E+014"},
        // Exactly 1807619797700687 4999999999999999 765..: its 33-digit
        // rendition carries into the 17th digit.
        {1.8076197977006875e+50, "  1.807619797700687E+050"},
        {below(0.1, 1), "  0.100000000000000     "},  // carries into 0.1: fixed form
        {below(0.1, 4), "  0.100000000000000     "},  // 16th decision digit exactly 5
        {below(0.1, 5), "  9.999999999999994E-002"},
        {below(100000.0, 1), "   100000.000000000     "},
        {100000.0009765625, "   100000.000976563     "},  // an exact half rounds up
        {-1.5e-300, " -1.500000000000000E-300"},
        {std::numeric_limits<double>::denorm_min(), "  4.940656458412465E-324"},
        {std::numeric_limits<double>::max(), "  1.797693134862316E+308"},
        {-std::numeric_limits<double>::max(), " -1.797693134862316E+308"},
        {std::numeric_limits<double>::infinity(), " Infinity               "},
        {-std::numeric_limits<double>::infinity(), " -Infinity              "},
        {std::numeric_limits<double>::quiet_NaN(), " NaN                    "},
        {-std::numeric_limits<double>::quiet_NaN(), " NaN                    "},
        {-2147483648.0, "  -2147483648.00000     "},
        {0.5, "  0.500000000000000     "},
        {9.5, "   9.50000000000000     "},
        {2.3, "   2.30000000000000     "},
        {0.4, "  0.400000000000000     "},
    };
    for (const Case& c : cases) EXPECT_EQ(realField(c.value), c.field) << std::hexfloat << c.value;
}

void expectLikeReference(double value) {
    if (value == 0.0) return;  // zero is in the table
    ASSERT_EQ(realField(value), referenceRealField(value)) << std::hexfloat << value;
}

// value and `radius` neighbouring doubles on each side.
void expectNeighbourhoodLikeReference(double value, int radius) {
    double up = value, down = value;
    for (int step = 0; step <= radius; ++step) {
        expectLikeReference(up);
        expectLikeReference(down);
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, 0.0);
    }
}

TEST(RealField, RandomBitPatternsMatchExactDigits) {
    const std::uint64_t seed = TALVO_TEST_SEED(20261210);
    std::mt19937_64 random(seed);
    for (int i = 0; i < 200000; ++i) {
        double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) expectLikeReference(value);
    }
}

// Random bit patterns almost never draw these: the 33 digits the product
// first asks for carry or round into their guard digits.
TEST(RealField, RunsOfNinesOrZerosAfterTheKeptDigitsMatchExactDigits) {
    for (double value : guardDigitRuns) {
        expectLikeReference(value);
        expectLikeReference(-value);
    }
}

TEST(RealField, TypicalMagnitudesMatchExactDigits) {
    const std::uint64_t seed = TALVO_TEST_SEED(7);
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> exponent(-5.0, 15.0);
    for (int i = 0; i < 100000; ++i) expectLikeReference(std::pow(10.0, exponent(random)) * (i % 2 ? 1 : -1));
}

TEST(RealField, NeighboursOfPowersOfTenMatchExactDigits) {
    for (int k = -323; k <= 308; ++k)
        expectNeighbourhoodLikeReference(std::strtod(("1e" + std::to_string(k)).c_str(), nullptr), 5);
}

TEST(RealField, DecisionBoundariesMatchExactDigits) {
    // Values whose 15- or 16-digit rounding sits on a tie or a carry.
    const std::uint64_t seed = TALVO_TEST_SEED(3);
    std::mt19937_64 random(seed);
    for (int i = 0; i < 20000; ++i) {
        double whole = static_cast<double>(random() % 900000000000000ull + 100000000000000ull);
        expectLikeReference(whole + 0.5);  // exact half at the last fixed place
        int shift = static_cast<int>(random() % 30) - 15;
        expectNeighbourhoodLikeReference((whole + 0.5) * std::pow(10.0, shift), 1);
    }
    for (int digits = 1; digits <= 17; ++digits) {
        // 0.999..95 and 9.99..95 patterns at every length.
        std::string nines(digits, '9');
        for (const char* shape : {"0.%s5", "%s.5", "%s5e-20", "%s5e20", "0.0%s5"}) {
            char text[64];
            std::snprintf(text, sizeof text, shape, nines.c_str());
            expectNeighbourhoodLikeReference(std::stod(text), 2);
        }
    }
}

TEST(RealField, ShortExactExpansionsMatchExactDigits) {
    // Expansions that end within a few digits past the 25th, or whose digits
    // there are all zeros: the digits past the cut tell nothing about a carry.
    for (int power : {50, 60, 70, 75, 80, 100, 200, 900, -20, -30, -50, -60, -64})
        for (double multiple : {1.0, 3.0, 5.0, 7.0, 9.0, 4503599627370495.0})
            expectNeighbourhoodLikeReference(std::ldexp(multiple, power), 1);
    for (double value : {1e22, 1e21, 5e21, 123456789012345678e5, 9007199254740993e8})
        expectNeighbourhoodLikeReference(value, 1);
}

TEST(RealField, SubnormalsMatchExactDigits) {
    const std::uint64_t seed = TALVO_TEST_SEED(11);
    std::mt19937_64 random(seed);
    for (int i = 0; i < 5000; ++i) expectLikeReference(std::bit_cast<double>(random() & ((1ull << 52) - 1)) + 0.0);
}

}  // namespace
