#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Writes the example data file to standard output: ten days of hourly readings
# of a weather station (day, hour, temperature in degrees C, relative humidity
# in %), under a # header line, with blanks, tabs and commas between fields as
# different loggers write them. Integer arithmetic only (a Park-Miller
# generator with a fixed seed), so every machine writes the same bytes.
set -eu
seed=20261213
next() { seed=$(( seed * 16807 % 2147483647 )); }
# A bell-shaped deviation in tenths: the sum of four uniform draws, centred.
deviation() {
    local sum=0 i
    for i in 1 2 3 4; do next; sum=$(( sum + seed % 41 )); done
    deviation=$(( sum - 80 ))
}
tenths() { # prints a value given in tenths as a decimal number
    local value=$1 sign=
    (( value < 0 )) && { sign=-; value=$(( -value )); }
    printf '%s%d.%d' "$sign" $(( value / 10 )) $(( value % 10 ))
}
separators=(' ' $'\t' ', ' '  ')
echo '# giorno ora temperatura umidita'
for day in $(seq 1 10); do
    for hour in $(seq 0 23); do
        # Cool nights, warm afternoons: a daily swing over a slow warming.
        hours_from_peak=$(( hour > 15 ? hour - 15 : 15 - hour ))
        (( hours_from_peak > 12 )) && hours_from_peak=$(( 24 - hours_from_peak ))
        deviation
        temperature=$(( 200 + 3 * day - 10 * hours_from_peak + deviation ))
        deviation
        humidity=$(( 450 + 25 * hours_from_peak - deviation ))
        separator=${separators[$(( (day + hour / 6) % 4 ))]}
        printf '%d%s%d%s%s%s%s\n' "$day" "$separator" "$hour" "$separator" "$(tenths $temperature)" \
            "$separator" "$(tenths $humidity)"
    done
done
