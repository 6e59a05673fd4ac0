#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# Writes guard_digit_runs.h: doubles whose exact expansion has a run of nines
# or zeros right after the 16th or the 15th significant digit, reaching past
# the 33rd, so that a 33-digit rendition of them carries or rounds into its
# eight guard digits (digits 26 to 33) and leaves them all zero.
#   usage: python3 guard_digit_runs.py > guard_digit_runs.h
#
# For each binary exponent e (the subnormals' included) and each decimal
# exponent the significands m of that binade reach, x = m * 2^e / 10^s, with
# s putting the kept digit last before the point, is m * A / B in lowest
# terms; its fraction is (m A mod B) / B. The run is that fraction lying in a
# window half a unit of the 33rd digit wide: just below or just above one
# half, just below one, just above zero. The least m of the binade whose
# m A mod B falls in the window comes from a Euclid-like search, in exact
# integers. Each hit is checked again from its exact expansion.
from fractions import Fraction


def least_multiple_in(a, modulus, low, high):
    """The least x >= 0 with low <= a x mod modulus <= high (0 <= low <= high < modulus), or None."""
    if low == 0:
        return 0
    a %= modulus
    if a == 0:
        return None
    x = (low + a - 1) // a
    if a * x <= high:
        return x
    # No multiple of a lies in [low, high]: a x - modulus y lands there for the
    # least y with modulus y mod a in [-high mod a, -low mod a].
    y = least_multiple_in(modulus % a, a, (a - high % a) % a, (a - low % a) % a)
    if y is None:
        return None
    return (modulus * y + low + a - 1) // a


def least_step(a, start, modulus, low, high):
    """The least t >= 0 with (a t + start) mod modulus in [low, high]."""
    low, high = (low - start) % modulus, (high - start) % modulus
    if low <= high:
        return least_multiple_in(a, modulus, low, high)
    found = [t for t in (least_multiple_in(a, modulus, 0, high), least_multiple_in(a, modulus, low, modulus - 1))
             if t is not None]
    return min(found) if found else None


def decimal_exponent(value):
    """D with 10^(D-1) <= value < 10^D."""
    d = 0
    while value >= 10**d:
        d += 1
    while value < Fraction(10)**(d - 1):
        d -= 1
    return d


def runs():
    for e in range(-1074, 972):
        first, last = (1, 2**52) if e == -1074 else (2**52, 2**53)
        scale = Fraction(2)**e
        for d in sorted({decimal_exponent(first * scale), decimal_exponent((last - 1) * scale)}):
            for kept in (16, 15):
                x = scale / Fraction(10)**(d - kept)
                a, b = x.numerator, x.denominator
                unit = Fraction(1, 2 * 10**(33 - kept))
                for kind, low, high in (("a 4 and then nines", Fraction(1, 2) - unit, Fraction(1, 2)),
                                        ("a 5 and then zeros", Fraction(1, 2), Fraction(1, 2) + unit),
                                        ("nines", 1 - unit, Fraction(1)), ("zeros", Fraction(0), unit)):
                    # The open window, in whole units of 1 / b.
                    lowest = max(1, (low * b).__floor__() + 1)
                    highest = min(b - 1, (high * b).__ceil__() - 1)
                    if lowest > highest:
                        continue
                    t = least_step(a % b, first * a % b, b, lowest, highest)
                    if t is None or first + t >= last:
                        continue
                    value = (first + t) * scale
                    if decimal_exponent(value) != d:
                        continue
                    double = float(value)
                    assert Fraction(double) == value and low < (value / Fraction(10)**(d - kept)) % 1 < high
                    rendition = "%.32e" % double
                    assert (rendition[0] + rendition[2:34])[25:] == "00000000", double
                    yield kept, kind, double


def main():
    groups = {}
    for kept, kind, double in runs():
        groups.setdefault((kept, kind), []).append(repr(double))
    print("// SPDX-License-Identifier: Apache-2.0")
    print("// Written by guard_digit_runs.py, which says how the values were found:")
    print("// doubles whose exact expansion has a run of nines or zeros right after the")
    print("// 16th or the 15th significant digit, reaching past the 33rd.")
    print("#pragma once")
    print()
    print("// The generator lays the table out, not the formatter.")
    print("// clang-format off")
    print("inline constexpr double guardDigitRuns[] = {")
    for kind in ("a 4 and then nines", "a 5 and then zeros", "nines", "zeros"):
        for kept in (16, 15):
            print(f"    // After the {kept}th digit, {kind}.")
            line = "   "
            for item in groups.get((kept, kind), []):
                if len(line) + len(item) + 2 > 119:
                    print(line)
                    line = "   "
                line += " " + item + ","
            if line.strip():
                print(line)
    print("};")
    print("// clang-format on")


main()
