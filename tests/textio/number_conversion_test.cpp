// SPDX-License-Identifier: Apache-2.0
// Number text conversion: the grammar's edge cases, the integer limits, and
// every line of the number-parsing vectors bit for bit.
#include "textio/number_conversion.h"

#include "tests/support/test_seed.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>

namespace {

constexpr auto success = ConversionStatus::success;
constexpr auto badCharacter = ConversionStatus::badCharacter;
constexpr auto outOfRange = ConversionStatus::outOfRange;

DoubleConversion toDouble(const std::string& text) { return parseDoubleText(text.data(), text.size()); }
Int32Conversion toInt(const std::string& text) { return parseInt32Text(text.data(), text.size()); }

TEST(ParseInt32Text, LimitsSignsAndBadCharacters) {
    struct Case {
        const char* text;
        ConversionStatus status;
        std::int32_t value;
    } cases[] = {
        // A table laid out by hand, kept from the formatter.
        // clang-format off
        {"", success, 0},           {"+", success, 0},           {"-", success, 0},
        {"+7", success, 7},         {"-0", success, 0},          {"0042", success, 42},
        {"2147483647", success, 2147483647},                      {"-2147483648", success, -2147483647 - 1},
        {"2147483648", outOfRange, 0},                            {"-2147483649", outOfRange, 0},
        {"99999999999999999999999", outOfRange, 0},               {"1-2", badCharacter, 0},
        {"1.5", badCharacter, 0},   {"--1", badCharacter, 0},    {"1*", badCharacter, 0},
        {"12a", badCharacter, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        Int32Conversion result = toInt(c.text);
        EXPECT_EQ(result.status, c.status) << c.text;
        if (c.status == success) {
            EXPECT_EQ(result.value, c.value) << c.text;
        }
    }
}

TEST(ParseDoubleText, GrammarAndRange) {
    const double denormMin = std::numeric_limits<double>::denorm_min();
    struct Case {
        std::string text;
        ConversionStatus status;
        double value;
    } cases[] = {
        // A table laid out by hand, kept from the formatter.
        // clang-format off
        {"1+2", success, 100.0},    {"1.5-3", success, 0.0015},  {"2D3", success, 2000.0},
        {"2d3", success, 2000.0},   {"2Q3", success, 2000.0},    {"2q3", success, 2000.0},
        {"2E3", success, 2000.0},   {"2e3", success, 2000.0},    {".5", success, 0.5},
        {"5.", success, 5.0},       {"1.5E", success, 1.5},      {"1.5E+", success, 1.5},
        {"1+", success, 1.0},       {"1E0-5", success, 1.0e-5},  {"1E00+2", success, 100.0},
        {"1E5.5", badCharacter, 0}, {"1E5-3", badCharacter, 0},  {"1E-0-5", badCharacter, 0},
        {"1E+-5", badCharacter, 0}, {"1.2.3", badCharacter, 0},  {"1E5E", badCharacter, 0},
        {"1E308", success, 1e308},  {"1E309", outOfRange, 0},    {"1E99999", outOfRange, 0},
        {"1E-400", success, 0.0},   {"-1E-400", success, -0.0},  {"1E-99999", success, 0.0},
        {"4.9E-324", success, denormMin},                         {"2.4703282292062328E-324", success, denormMin},
        {"2.4703282292062327E-324", success, 0.0},                {"-0", success, 0.0},
        {"-0.0", success, 0.0},     {"-0.0E5", success, 0.0},    {"0E99999", success, 0.0},
        {".", success, 0.0},        {"-", success, 0.0},         {"+", success, 0.0},
        {"E", success, 0.0},        {"", success, 0.0},          {"0.1", success, 0.1},
        {"-12.5", success, -12.5},  {"1000", success, 1000.0},   {"-3.25e-4", success, -3.25e-4},
        {"1.7976931348623157E308", success, std::numeric_limits<double>::max()},
        {"1.7976931348623158E308", success, std::numeric_limits<double>::max()},
        {"1.7976931348623159E308", outOfRange, 0},
        {"1E000000000000000000000000000000000000001", success, 10.0},
        // 30 significant digits: only the first 27 count, as if followed by zeros.
        {"123456789012345678901234567999", success, 123456789012345678901234567000.0},
        // Past the halfway point 1 + 2^-53 = 1.000000000000000111022302462515...
        // by the 27th digit, which counts, and by the 28th, which does not.
        {"1.00000000000000011102230247", success, 0x1.0000000000001p0},
        {"1.000000000000000111022302463", success, 1.0},
        {"0.000000000000000000000000000000001", success, 1e-33},
        // A period first or last, and leading zeros, beyond the exact cases.
        {".5E30", success, 5e29},   {"5.E30", success, 5e30},    {"-.5D-30", success, -5e-31},
        {".12345678901234567E-5", success, .12345678901234567E-5},
        {"12345678901234567.E5", success, 12345678901234567.E5},
        {"000000000000000000012345678901234567", success, 12345678901234567.0},
        {"0.0000000000000000000012345678901234567", success, 0.0000000000000000000012345678901234567},
        // Exponents far outside the range, and digits that move them back in.
        {"1E999999999999999999999", outOfRange, 0},   {"1E-999999999999999999999", success, 0.0},
        {"-1E-999999999999999999999", success, -0.0}, {"0.00001E+9999999999999999999", outOfRange, 0},
        {"1E-308", success, 1e-308},                  {"2.2250738585072011E-308", success, 2.2250738585072011e-308},
        {"1E-323", success, 1e-323},                  {"-1E-325", success, -0.0},
        // Twenty digits no longer fit a 64-bit integer.
        {"18446744073709551615", success, 18446744073709551616.0},
        {"18446744073709551617", success, 18446744073709551616.0},
        {"20000000000000000001", success, 2e19},      {"99999999999999999999", success, 1e20},
        {"1E+000000000000000000000000000000308", success, 1e308},
        {"100000000000000000000000000000E279", success, 1e308},
        {"0.00000000000000000000000000000001E340", success, 1e308},
        {"179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368E-0",
         success, std::numeric_limits<double>::max()},
        // 4.9406564584124654E-324, written out in 350 characters.
        {"0." + std::string(313, '0') + "49406564584124654E-10", success, denormMin},
        // Where a value read only to be passed over is no longer taken as
        // surely in range (19 and 27 digits), and just past it.
        {"9999999999999999999E288", success, 9999999999999999999E288},
        {"9999999999999999999E289", success, 9999999999999999999E289},
        {"9999999999999999999E290", outOfRange, 0},
        {"1797693134862315708E290", success, std::numeric_limits<double>::max()},
        {"999999999999999999999999999E280", success, 999999999999999999999999999E280},
        {"999999999999999999999999999E281", success, 999999999999999999999999999E281},
        {"999999999999999999999999999E282", outOfRange, 0},
        {"179769313486231570814527423E282", success, std::numeric_limits<double>::max()},
    };
    // clang-format on
    for (const Case& c : cases) {
        DoubleConversion result = toDouble(c.text);
        EXPECT_EQ(result.status, c.status) << c.text;
        // Passing the value over checks it the same way.
        EXPECT_EQ(checkDoubleText(c.text.data(), c.text.size()), c.status) << c.text;
        if (c.status == success) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(result.value), std::bit_cast<std::uint64_t>(c.value))
                << c.text << " gave " << std::hexfloat << result.value;
        }
    }
}

TEST(ParseDoubleText, LongTextsOffsetTheExponentExactly) {
    // 10^8 digits after the point, or dropped after the 27th, move the
    // exponent back by as much as it was written.
    const std::string zeros(100000000, '0');
    struct Case {
        const char* before;
        const char* after;
        double value;
    } cases[] = {
        {"0.", "1E100000005", 1e4},
        {"-1", "E-100000003", -1e-3},
    };
    for (const Case& c : cases) {
        DoubleConversion result = toDouble(c.before + zeros + c.after);
        EXPECT_EQ(result.status, success) << c.before << " zeros " << c.after;
        EXPECT_EQ(result.value, c.value) << c.before << " zeros " << c.after;
    }
}

TEST(ParseDoubleText, NoMantissaDigitGivesPositiveZero) {
    for (const char* text : {"-", "-.", "-E5", "-0E-5", "-000.000", "--5"}) {
        DoubleConversion result = toDouble(text);
        EXPECT_EQ(result.status, success) << text;
        EXPECT_FALSE(std::signbit(result.value)) << text;
    }
}

// Each line: a decimal string, a blank, the 16 hex digits of the expected bits.
void checkVectorFile(const std::string& name) {
    std::ifstream file(std::string(TALVO_TESTDATA) + "/number-parsing/" + name);
    ASSERT_TRUE(file) << "missing test data " << name;
    std::string text, hex;
    int lines = 0, failures = 0;
    while (file >> text >> hex) {
        ++lines;
        std::uint64_t bits = std::stoull(hex, nullptr, 16);
        DoubleConversion result = toDouble(text);
        bool overflow = (bits & 0x7fffffffffffffffull) == 0x7ff0000000000000ull;
        bool ok = overflow ? result.status == outOfRange
                           : result.status == success && std::bit_cast<std::uint64_t>(result.value) == bits;
        if (!ok && ++failures <= 10) ADD_FAILURE() << name << ": " << text << " expected " << hex;
    }
    EXPECT_GT(lines, 1000);
    EXPECT_EQ(failures, 0);
}

TEST(ParseDoubleText, PeerVectors) { checkVectorFile("vectors.txt"); }
TEST(ParseDoubleText, LongVectorsCutAt27Digits) { checkVectorFile("vectors-long.txt"); }

TEST(ParseDoubleText, RoundTripsOfRandomDoubles) {
    // The shortest round-trip text of a double must come back to the same bits.
    const std::uint64_t seed = TALVO_TEST_SEED(5);
    std::mt19937_64 random(seed);
    for (int i = 0; i < 100000; ++i) {
        double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) continue;
        char text[64];
        int length = std::snprintf(text, sizeof text, "%.17g", value);
        DoubleConversion result = parseDoubleText(text, static_cast<std::size_t>(length));
        ASSERT_EQ(result.status, success) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(result.value), std::bit_cast<std::uint64_t>(value)) << text;
    }
}

TEST(ParseDoubleText, RandomBytesNeverReadOutOfBounds) {
    // Run under the sanitizers this proves the scan stays inside its text.
    const std::uint64_t seed = TALVO_TEST_SEED(9);
    std::mt19937_64 random(seed);
    const char alphabet[] = "0123456789+-.eEdDqQ \t*x";
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 40, ' ');
        for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
        std::unique_ptr<char[]> exact(new char[text.size()]);
        std::memcpy(exact.get(), text.data(), text.size());
        parseDoubleText(exact.get(), text.size());
        parseInt32Text(exact.get(), text.size());
    }
}

TEST(LogicalWordValue, TrueIsMinusOne) {
    EXPECT_EQ(logicalWordValue('T'), -1);
    EXPECT_EQ(logicalWordValue('t'), -1);
    EXPECT_EQ(logicalWordValue('F'), 0);
    EXPECT_EQ(logicalWordValue('f'), 0);
}

}  // namespace
