// SPDX-License-Identifier: Apache-2.0
// What the two reader targets share: the kind of each request, picked by
// the first input byte, and one request checked against the naive split's
// item for it.
#pragma once

#include "fuzz/fuzz_support.h"
#include "fuzz/plain_numbers.h"
#include "textio/value_reader.h"

#include <cstring>
#include <string>

// Request k takes bits 2k..2k+1 of kinds (k modulo 4): text, integer, or real.
inline TargetKind kindOf(std::uint8_t kinds, std::size_t request) {
    switch ((kinds >> (request % 4 * 2)) & 3) {
    case 0: return TargetKind::text;
    case 1: return TargetKind::integer;
    default: return TargetKind::real;
    }
}

// One request of the given kind, made by read(target), against its expected
// item: a null leaves the variable as it was, a text is the digits cut or
// blank-filled to textWidth. An integer that does not fit must have ended the
// run with 64 inside read.
template <class Read>
void requestMatches(TargetKind kind, const PlainItem& item, std::size_t textWidth, Read read) {
    const double untouchedReal = -0.5;
    const std::int32_t untouchedInteger = -77;
    switch (kind) {
    case TargetKind::text: {
        std::string text(textWidth, '#');
        read(textTarget(text.data(), text.size()));
        if (text != (item.null ? std::string(textWidth, '#') : plainText(item.digits, textWidth))) finding();
        return;
    }
    case TargetKind::integer: {
        std::int32_t integer = untouchedInteger, expected = untouchedInteger;
        bool fits = item.null || plainInteger(item.digits, expected);
        read(integerTarget(integer));
        if (!fits || integer != expected) finding();
        return;
    }
    default: {
        double real = untouchedReal;
        double expected = item.null ? untouchedReal : plainDouble(item.digits);
        read(realTarget(real));
        if (std::memcmp(&real, &expected, sizeof real) != 0) finding();
        return;
    }
    }
}
