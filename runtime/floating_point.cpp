// SPDX-License-Identifier: Apache-2.0
// The floating-point environment of the run: flags clear, every exception
// masked (no traps), results rounded to double, rounding to nearest.
#include "runtime/floating_point.h"

#include "platform/platform.h"

#include <cfenv>

void setUpFloatingPoint() {
    std::feclearexcept(FE_ALL_EXCEPT);
    platform::maskFloatingPointExceptions();
    std::fesetround(FE_TONEAREST);
}
