// SPDX-License-Identifier: Apache-2.0
// An independent rendering of the 24-character real field for finite
// non-zero values: the field's rules applied to the standard library's exact
// expansion of the value, rounded half up by operations on its text. Tests
// and the fuzzer compare formatRealField with it.
#pragma once

#include <string>

// The field text for a finite, non-zero value.
std::string referenceRealField(double value);
