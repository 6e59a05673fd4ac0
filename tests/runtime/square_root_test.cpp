// SPDX-License-Identifier: Apache-2.0
// The square root: exact for every argument it takes, the math-library report
// and status 3 for the others.
#include "runtime/square_root.h"

#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Each root is compared exactly, including that of the smallest denormal, 2.2227587494850775e-162.
// Infinity comes back as infinity.
TEST(SquareRoot, ExactForNonNegativeArguments) {
    const double denormMin = std::numeric_limits<double>::denorm_min();
    struct Case {
        double x, root;
    } cases[] = {
        {4.0, 2.0}, {2.5, 1.5811388300841898}, {0.0, 0.0}, {denormMin, 2.2227587494850775e-162}, {INFINITY, INFINITY},
    };
    for (const Case& c : cases) EXPECT_EQ(squareRoot(c.x), c.root) << c.x;
    double negativeZero = squareRoot(-0.0);
    // -0.0 equals 0.0 under ==, so only the signbit check below shows the sign is kept.
    EXPECT_EQ(negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(negativeZero)) << "-0.0 comes back unchanged";
}

TEST(SquareRoot, DomainErrorForNegativesAndNaN) {
    const std::string report = "\r\r\nrun-time error M6201: MATH\r\r\n- sqrt: DOMAIN error\r\r\n";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every negative argument fails, down to the smallest negative denormal and -HUGE_VAL. So does
    // every NaN, whether quiet, signaling or negated.
    for (double x : {-1.0, -std::numeric_limits<double>::denorm_min(), -HUGE_VAL, nan, -nan,
                     std::numeric_limits<double>::signaling_NaN()}) {
        // Each argument runs in its own child because the report ends the process with status 3.
        ChildResult result = runInChild([x] { squareRoot(x); });
        EXPECT_EQ(result.err, report) << x;
        EXPECT_EQ(result.status, 3) << x;
    }
}

}  // namespace
