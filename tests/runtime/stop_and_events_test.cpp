// SPDX-License-Identifier: Apache-2.0
// The square root's table of cases, the normal stop and the floating-point
// setup. The console events are in console_events_posix_test.cpp.
#include "runtime/ending.h"
#include "runtime/floating_point.h"
#include "runtime/square_root.h"
#include "runtime/start_up.h"
#include "tests/support/child_process.h"
#include "textio/number_conversion.h"
#include "textio/record_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

TEST(SquareRoot, ExactForNonNegativeArguments) {
    const double denormMin = std::numeric_limits<double>::denorm_min();
    struct Case {
        double x, root;
    } cases[] = {
        {4.0, 2.0}, {2.5, 1.5811388300841898}, {0.0, 0.0}, {denormMin, 2.2227587494850775e-162}, {INFINITY, INFINITY},
    };
    for (const Case& c : cases) EXPECT_EQ(squareRoot(c.x), c.root) << c.x;
    double negativeZero = squareRoot(-0.0);
    EXPECT_EQ(negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(negativeZero)) << "-0.0 comes back unchanged";
}

TEST(SquareRoot, DomainErrorForNegativesAndNaN) {
    const std::string report = "\r\r\nrun-time error M6201: MATH\r\r\n- sqrt: DOMAIN error\r\r\n";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double x : {-1.0, -std::numeric_limits<double>::denorm_min(), -HUGE_VAL, nan, -nan,
                     std::numeric_limits<double>::signaling_NaN()}) {
        ChildResult result = runInChild([x] { squareRoot(x); });
        EXPECT_EQ(result.err, report) << x;
        EXPECT_EQ(result.status, 3) << x;
    }
}

TEST(NormalStopThreads, SilentWithStatus0) {
    ChildResult result = runInChild([] {
        startUp();
        writeItems(6, {textItem("bye")});
        normalStop();
    });
    EXPECT_EQ(result.out, " bye\r\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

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
