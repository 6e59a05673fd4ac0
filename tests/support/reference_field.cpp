// SPDX-License-Identifier: Apache-2.0
// referenceRealField: the real field's rules applied, as the format states
// them, to the value's exact expansion in plain positional notation. The only
// arithmetic is decimal rounding on that text; it shares no step with the
// program's own field code.
#include "tests/support/reference_field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A non-negative decimal number written out: digits with the point after
// the first `point` of them; any digit past the end is 0.
struct Plain {
    std::string digits;
    long point;

    char at(long index) const { return index >= 0 && index < static_cast<long>(digits.size()) ? digits[index] : '0'; }

    // The index of the first non-zero digit; the end when the number is 0.
    long firstSignificant() const {
        std::size_t index = digits.find_first_not_of('0');
        return index == std::string::npos ? static_cast<long>(digits.size()) : static_cast<long>(index);
    }

    bool isZero() const { return firstSignificant() == static_cast<long>(digits.size()); }

    // Places before the point of the leading digit: the E of 0.d1d2... x 10^E.
    long magnitude() const { return point - firstSignificant(); }
};

// Every double is a fraction with a power of two below it, so 1074 places
// after the point hold its whole expansion; the library writes it exactly.
Plain exactly(double magnitude) {
    char text[1500];
    auto written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed, 1074);
    std::string all(text, written.ptr);
    std::size_t dot = all.find('.');
    return {all.substr(0, dot) + all.substr(dot + 1), static_cast<long>(dot)};
}

// Keeps the digits before index `keep`, rounding half up on the next one:
// a carry out of the first digit puts a 1 before them.
Plain roundBefore(const Plain& number, long keep) {
    if (keep < 0) return {"0", 1};
    std::string kept;
    for (long index = 0; index < keep; ++index) kept += number.at(index);
    Plain result{kept, number.point};
    if (number.at(keep) < '5') return result;
    long index = keep - 1;
    while (index >= 0 && result.digits[index] == '9') result.digits[index--] = '0';
    if (index >= 0) {
        ++result.digits[index];
    } else {
        result.digits.insert(result.digits.begin(), '1');
        ++result.point;
    }
    return result;
}

Plain roundToPlaces(const Plain& number, long places) { return roundBefore(number, number.point + places); }

Plain roundToSignificant(const Plain& number, long count) {
    return roundBefore(number, number.firstSignificant() + count);
}

}  // namespace

std::string referenceRealField(double value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    const Plain exact = exactly(std::fabs(value));

    // The digits that decide the form: the value to 17 places after the
    // point, but to no more than 24 significant digits.
    const Plain decision = roundBefore(exact, std::min(exact.point + 17, exact.firstSignificant() + 24));
    // Fixed form for a value that, its decision digits rounded to the 15
    // digits shown, lies from 0.1 up to but not including 10^15.
    if (!decision.isZero()) {
        const long integerDigits = roundToSignificant(decision, 15).magnitude();
        if (integerDigits >= 0 && integerDigits <= 15) {
            const long places = 15 - integerDigits;
            const Plain fixed = roundToPlaces(exact, places);
            std::string whole = fixed.digits.substr(0, fixed.point);
            whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
            std::string text = sign + (whole.empty() ? "0" : whole) + ".";
            for (long place = 0; place < places; ++place) text += fixed.at(fixed.point + place);
            return std::string(19 - text.size(), ' ') + text + "     ";
        }
    }
    // Exponent form: 16 significant digits and a three-digit exponent.
    const Plain shown = roundToSignificant(exact, 16);
    const long first = shown.firstSignificant();
    std::string mantissa(1, shown.at(first));
    mantissa += '.';
    for (long index = first + 1; index < first + 16; ++index) mantissa += shown.at(index);
    const long exponent = shown.magnitude() - 1;
    char tail[32];
    std::snprintf(tail, sizeof tail, "E%c%03ld", exponent < 0 ? '-' : '+', std::labs(exponent));
    const std::string text = sign + mantissa + tail;
    return std::string(24 - text.size(), ' ') + text;
}
