// SPDX-License-Identifier: Apache-2.0
// The floating-point environment every computation of the run relies on.
#pragma once

// Clears the floating-point flags, masks every exception, and has every
// result rounded to double, to nearest.
void setUpFloatingPoint();
