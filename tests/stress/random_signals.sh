#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Sends one of the four console-event signals, chosen at random, to talvo at
# a random instant of a run (after its start-up: the banner is out), RUNS
# times, the runs taking turns between two kinds: one that writes a
# 200000-bin histogram, and one that reads a data file of 20000 lines wider
# than the 1024 characters parsed (blanks, then a value past each line's
# field), so that events land in the data file's read too. Checks each run:
# either the event's exact report and the end by the signal (128 + its
# number), or a run that was over first (status 0, no report); and every
# file -- the console output, the log, the histogram -- holding whole records
# only, however the run ended.
#   usage: random_signals.sh TALVO [RUNS] [SEED]      (RUNS: 300 by default)
# SEED picks the signals and the instants; without one the script picks a seed
# and prints it, and a failing run says how to run the same sequence again.
set -u
talvo=$(realpath "$1")
runs=${2:-300}
seed=${3:-$(( ($(date +%s%N) ^ $$) % 32768 ))}
RANDOM=$seed
echo "seed $seed"
checker=$(dirname "$(realpath "$0")")/../e2e/tools/whole_records.pl
stderr_of=$(dirname "$(realpath "$0")")/../e2e/tools/talvo_stderr.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2

printf '0\n1\n2\n3\n' >d.txt
# Lower limit 0, width 0.000015, upper limit 3: 200000 bins.
printf 'd.txt\nh.txt\n1\n0\n0.000015\n3\n99\n' >answers
# Each line's second column ends within its first 1024 characters, and a
# value follows past them: read whole, 20000 times, then 3 bins.
pad=$(printf '%1100s' '')
for ((line = 0; line < 20000; line++)); do printf '%d %d.5%s7\n' $((line % 7)) $((line % 3)) "$pad"; done >wide.txt
printf 'wide.txt\nh.txt\n2\n0\n1\n3\n99\n' >wide-answers
signals=(INT QUIT HUP TERM)
declare -A numbers=([INT]=2 [QUIT]=3 [HUP]=1 [TERM]=15)
declare -A names=([INT]=control-C [QUIT]=control-BREAK [HUP]=menu-CLOSE [TERM]=unknown)

ended=0 finished=0 failures=0
for ((run = 1; run <= runs; run++)); do
    rm -f out err h.txt talvo.log
    signal=${signals[RANDOM % 4]}
    # The histogram takes some 300 ms to write, the wide file some 70 ms to
    # read (more under a sanitizer): instants up to about the end of each.
    if ((run % 2)); then input=answers longest=400; else input=wide-answers longest=60; fi
    delay=$(printf '0.%03d' $((RANDOM % longest)))
    # A script's background job starts with SIGINT and SIGQUIT ignored.
    env --default-signal=INT,QUIT,HUP,TERM "$talvo" <"$input" >out 2>err &
    pid=$!
    for ((wait = 0; wait < 10000; wait++)); do
        [ -s out ] && break
        sleep 0.001
    done
    sleep "$delay"
    kill -"$signal" "$pid" 2>/dev/null
    { wait "$pid"; } 2>/dev/null
    status=$?
    report=$(bash "$stderr_of" err; printf _)
    problem=
    if [ "$status" = 0 ] && [ "$report" = _ ]; then
        finished=$((finished + 1))
    elif [ "$status" = $((128 + numbers[$signal])) ] &&
        [ "$report" = "$(printf 'ffio: error (200): program aborting due to %s event\r\r\n_' "${names[$signal]}")" ]; then
        ended=$((ended + 1))
    else
        problem="status $status, report ${report%_}"
    fi
    for file in out talvo.log; do
        [ -f "$file" ] && ! verdict=$(perl "$checker" "$file") && problem="$problem $verdict"
    done
    [ -f h.txt ] && ! verdict=$(perl "$checker" --histogram h.txt) && problem="$problem $verdict"
    if [ -n "$problem" ]; then
        failures=$((failures + 1))
        echo "run $run, SIG$signal after ${delay}s: $problem"
        echo "  again: bash $0 $1 $run $seed"
    fi
done
echo "$runs runs: $ended ended by their signal, $finished over first, $failures with a fault"
[ "$failures" = 0 ]
