// SPDX-License-Identifier: Apache-2.0
// The floating-point setup: the run's own rounding and flags, whatever the
// process started with, and IEEE values for masked exceptions.
#include "runtime/floating_point.h"

#include "textio/number_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Whatever environment the process was started with, the run's own: flags
// clear, rounding to nearest.
TEST(FloatingPoint, StartUpClearsFlagsAndRoundsToNearest) {
    for (int rounding : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
        std::fesetround(rounding);
        std::feraiseexcept(FE_INEXACT | FE_DIVBYZERO | FE_OVERFLOW);
        setUpFloatingPoint();
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << rounding;
        EXPECT_EQ(std::fegetround(), FE_TONEAREST) << rounding;
        volatile double one = 1.0, three = 3.0;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(one / three), 0x3FD5555555555555u) << rounding;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(-one / three), 0xBFD5555555555555u) << rounding;
    }
}

// The number conversion hands some texts to the standard library, whose own
// code for a 32-bit x86 target computes on the x87 unit: in the run's
// environment that rounds once, to double, as the program's SSE2 code does.
// (With the x87 unit's extended precision, one product of the conversion
// is rounded twice and these texts came out one unit too high.) The leading
// zeros take each text past the conversion's own exact cases.
TEST(FloatingPoint, LibraryArithmeticRoundsOnceToDouble) {
    setUpFloatingPoint();
    struct Case {
        const char* text;
        std::uint64_t bits;
    } cases[] = {
        {"0.000000000000000000001080941314383e45", 0x44EC9CBE4632D9B7},
        {"0.000000000000000000001441611516e46", 0x4527D976566830C7},
        {"0.000000000000000000002130748316453547e55", 0x47106A28FD4003DD},
        {"0.00000000000000000000794585452862807e57", 0x4797E9437FC1DF43},
        {"0.0000000000000000000010243744e49", 0x45C08CB6957AC947},
    };
    for (const Case& c : cases) {
        DoubleConversion converted = parseDoubleText(c.text, std::strlen(c.text));
        EXPECT_EQ(converted.status, ConversionStatus::success) << c.text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(converted.value), c.bits) << c.text;
    }
}

TEST(FloatingPoint, MaskedExceptionsGiveIeeeValues) {
    setUpFloatingPoint();
    volatile double zero = 0.0, one = 1.0;
    EXPECT_TRUE(std::isnan(zero / zero));
    EXPECT_EQ(one / zero, INFINITY);
    EXPECT_EQ(-one / zero, -INFINITY);
    EXPECT_EQ(0.0 / -1.0, 0.0);
    EXPECT_TRUE(std::signbit(zero / -one));
}

}  // namespace
