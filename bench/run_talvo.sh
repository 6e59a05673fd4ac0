#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Whole-process benchmark of talvo beside peers that do the same job, on
# generated data that is the same, byte for byte, on every machine:
#   - 100 bins of column 2 of 20000 lines written with 6 decimals, and of
#     20000 lines written at full precision (19 significant digits, the way
#     numpy's savetxt writes): talvo beside read_floor.cpp, the same job done
#     the plainest fast way (the same answers, one read of the data file,
#     std::from_chars on the column, one write per record): the read floor;
#     beside an awk one-liner that prints the same statistics and writes a
#     histogram file; and beside gsl-histogram (Debian gsl-bin) fed the column
#     by awk;
#   - 1,000,000 bins (lower 0, width 0.00001, upper 10.000005): talvo beside
#     write_floor.c, which makes only the writes of the same histogram file,
#     one per record, with the same bytes: the floor;
#   - talvo's peak resident memory in each case;
#   - where valgrind is installed, the instructions talvo and the read floor
#     execute on each kind of data (callgrind's count, which a loaded machine
#     does not change), beside the goal for the 6-decimal job.
# First every command's output is checked: the histogram counts of talvo, awk
# and gsl-histogram must agree, the statistics of talvo and awk must agree,
# the read floor's counts and statistics must be talvo's, and the write floor
# must write talvo's very bytes. Every timed run must succeed.
# Any difference or failure stops the script with status 1.
# Then each case runs talvo and its peers in turn, RUNS rounds after one
# warm-up round, and prints the median wall time of each command and the
# median of the per-round ratios talvo/peer, beside the goal.
#   usage: bash bench/run_talvo.sh path/to/talvo [RUNS]    (RUNS: default 21)
# Needs bash 5, awk, a C and a C++ compiler (cc, c++), gsl-histogram and GNU
# time; valgrind for the instruction counts.
set -euo pipefail
export LC_ALL=C

fail() {
    echo "run_talvo.sh: $*" >&2
    exit 1
}

[ $# -ge 1 ] || fail "usage: bash bench/run_talvo.sh path/to/talvo [RUNS]"
[ -x "$1" ] || fail "$1 is not an executable talvo"
talvo=$(realpath "$1")
runs=${2:-21}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || fail "RUNS must be a positive number"
bench=$(dirname "$(realpath "$0")")
[ "${BASH_VERSINFO[0]}" -ge 5 ] || fail "needs bash 5 (EPOCHREALTIME)"
for tool in awk cc c++ gsl-histogram; do
    command -v "$tool" >/dev/null || fail "$tool not found (Debian: gawk or mawk, gcc, g++, gsl-bin)"
done
[ -x /usr/bin/time ] || fail "/usr/bin/time not found (Debian: time)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
cd "$work"
cc -O2 -o write_floor "$bench/write_floor.c" || fail "cannot build write_floor.c"
# Linked as talvo is: statically where the toolchain can, so that neither
# pays for loading shared libraries.
c++ -O2 -std=c++20 -static -o read_floor "$bench/read_floor.cpp" 2>/dev/null ||
    c++ -O2 -std=c++20 -o read_floor "$bench/read_floor.cpp" || fail "cannot build read_floor.cpp"

# The data: column 2 holds values in (0, 10) whose sixth decimal is never 0,
# so no value lies within 0.000001 of an edge of the meshes below (multiples
# of 0.00001) and every program must put it in the same bin; the exact edge
# rules are the unit tests' business. A Park-Miller generator in awk's exact
# integer range makes the same numbers in every awk.
generate() {
    awk -v kind="$1" 'function next_random() { seed = (seed * 16807) % 2147483647; return seed }
        function micro() { return int(next_random() / 2147483647 * 1000000) * 10 + 1 + next_random() % 9 }
        BEGIN {
            seed = 20240601
            for (i = 1; i <= 20000; i++) {
                a = micro(); b = micro(); f = 0.1 + 0.8 * next_random() / 2147483647
                if (kind == "six") printf "%.6f %.6f %.6f\n", i / 100, a / 1000000, b / 1000000
                else printf "%.18e %.18e %.18e\n", i / 100, (a + f) / 1000000, b / 1000000
            }
        }'
}
generate six >six.txt
generate full >full.txt

# talvo's answers: data file, histogram file, column, lower, width, upper, 99.
printf 'six.txt\ntalvo-six.txt\n2\n0\n0.1\n10\n99\n' >answers-six
printf 'full.txt\ntalvo-full.txt\n2\n0\n0.1\n10\n99\n' >answers-full
# The read floor's: the same, but for the histogram file's name.
for kind in six full; do sed "2s/.*/floor-$kind.txt/" "answers-$kind" >"answers-floor-$kind"; done
printf 'six.txt\ntalvo-million.txt\n2\n0\n0.00001\n10.000005\n99\n' >answers-million

# The awk one-liner: count, range, mean, variance and standard deviation on
# standard output, and a histogram file of centres and counts.
awk_job='{ x = $2 + 0; n++; s += x; q += x * x; if (n == 1 || x < lo) lo = x; if (n == 1 || x > hi) hi = x; if (x >= L) { k = int((x - L) / W); if (k < B) c[k]++ } } END { m = s / n; v = (q - s * m) / (n - 1); printf "%d %.15g %.15g %.15g %.15g %.15g\n", n, lo, hi, m, v, sqrt(v); for (k = 0; k < B; k++) printf "%.15g %d\n", L + (k + 0.5) * W, c[k] > out }'

talvo_command() { echo "\"$talvo\" <answers-$1 >talvo-$1.out"; }
awk_command() { echo "awk -v L=0 -v W=$2 -v B=$3 -v out=awk-$1.txt '$awk_job' $4 >awk-$1.out"; }
gsl_command() { echo "awk '{ print \$2 }' $2 | gsl-histogram 0 10 100 >gsl-$1.txt"; }
floor_command() { echo "./write_floor talvo-million.reference floor-million.txt"; }
read_floor_command() { echo "./read_floor <answers-floor-$1 >floor-$1.out"; }

run() {
    local status=0
    eval "$1" || status=$?
    [ "$status" = 0 ] || fail "exit status $status from: $1"
}

# ---- Checks: every command once, its output compared.
counts_of_talvo() { awk 'NR > 2 { print $2 + 0 }' "$1"; }  # records end in CR LF
for kind in six full; do
    run "$(talvo_command "$kind")"
    run "$(awk_command "$kind" 0.1 100 "$kind.txt")"
    run "$(gsl_command "$kind" "$kind.txt")"
    [ "$(wc -l <"talvo-$kind.txt")" = 102 ] || fail "talvo's $kind histogram does not hold 100 bins"
    counts_of_talvo "talvo-$kind.txt" >counts-talvo
    awk '{ print $2 }' "awk-$kind.txt" >counts-awk
    awk '{ print $3 }' "gsl-$kind.txt" >counts-gsl
    cmp -s counts-talvo counts-awk || fail "$kind data: talvo's and awk's histogram counts differ"
    cmp -s counts-talvo counts-gsl || fail "$kind data: talvo's and gsl-histogram's counts differ"
    [ "$(awk '{ s += $1 } END { print s }' counts-talvo)" = 20000 ] || fail "$kind data: counts do not add up to 20000"
    # Count and mean as talvo shows them beside awk's.
    # The read floor's counts, and its statistics beside talvo's.
    run "$(read_floor_command "$kind")"
    awk 'NR > 2 { print $2 + 0 }' "floor-$kind.txt" >counts-floor
    cmp -s counts-talvo counts-floor || fail "$kind data: talvo's and the read floor's counts differ"
    awk 'function near(a, b) { d = a - b; if (d < 0) d = -d; return d <= 1e-9 * (b < 0 ? -b : b) }
         FILENAME ~ /^floor/ && /^letti/ { fn = $2 } FILENAME ~ /^floor/ && /^ media/ { fm = $2 }
         FILENAME ~ /^floor/ && /^ varianza/ { fv = $2 }
         FILENAME ~ /^talvo/ && /letti/ { tn = $2 } FILENAME ~ /^talvo/ && /media:/ { tm = $2 }
         FILENAME ~ /^talvo/ && /varianza:/ { tv = $2 }
         END { exit !(fn == tn && near(fm, tm) && near(fv, tv)) }' \
        "floor-$kind.out" "talvo-$kind.out" || fail "$kind data: the read floor's statistics differ from talvo's"
    awk 'FNR == 1 && FILENAME ~ /^awk/ { n = $1; m = $4 }
         FILENAME ~ /^talvo/ && /letti/ { tn = $2 }
         FILENAME ~ /^talvo/ && /media:/ { tm = $2 }
         END { d = tm - m; if (d < 0) d = -d; exit !(tn == n && n == 20000 && d <= 1e-9 * m) }' \
        "awk-$kind.out" "talvo-$kind.out" || fail "$kind data: talvo's count or mean differs from awk's"
done
run "$(talvo_command million)"
[ "$(wc -l <talvo-million.txt)" = 1000002 ] || fail "talvo's million-bin histogram does not hold 1000000 bins"
run "$(awk_command million 0.00001 1000000 six.txt)"
counts_of_talvo talvo-million.txt >counts-talvo
awk '{ print $2 }' awk-million.txt >counts-awk
cmp -s counts-talvo counts-awk || fail "million bins: talvo's and awk's histogram counts differ"
cp talvo-million.txt talvo-million.reference
run "$(floor_command)"
cmp -s floor-million.txt talvo-million.reference || fail "write_floor did not write talvo's bytes"
rm -f counts-talvo counts-awk awk-million.txt
rm -f counts-floor
echo "checked: talvo, the read floor, awk and gsl-histogram agree on every count; the write floor writes talvo's bytes"

# ---- Timing: the commands of a case in turn, one warm-up round, then RUNS
# rounds; wall time in microseconds from bash's clock.
declare -A times
timed() {
    local name=$1 command=$2 start end status=0
    start=$EPOCHREALTIME
    eval "$command" || status=$?
    end=$EPOCHREALTIME
    [ "$status" = 0 ] || fail "exit status $status from: $command"
    times[$name]+="$((${end/./} - ${start/./})) "
}

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratios() {  # per-round ratios of two time lists
    awk -v a="${times[$1]}" -v b="${times[$2]}" 'BEGIN { n = split(a, x, " "); split(b, y, " "); for (i = 1; i <= n; i++) printf "%.6f ", x[i] / y[i] }'
}

# case label, then pairs of peer label and command after talvo's command.
bench_case() {
    local label=$1 talvo_run=$2
    shift 2
    local peers=("$@") round i
    times=()
    for ((round = 0; round <= runs; round++)); do
        timed talvo "$talvo_run"
        for ((i = 0; i < ${#peers[@]}; i += 2)); do timed "${peers[i]}" "${peers[i + 1]}"; done
        [ "$round" -gt 0 ] || times=()  # the warm-up round is not counted
    done
    local talvo_ms peer_ms ratio
    talvo_ms=$(median <<<"${times[talvo]}")
    for ((i = 0; i < ${#peers[@]}; i += 2)); do
        local peer=${peers[i]}
        peer_ms=$(median <<<"${times[$peer]}")
        ratio=$(ratios talvo "$peer" | median)
        printf '%-30s %9.2f   %-14s %9.2f   %6.3f   %s\n' "$label" "$(awk -v t="$talvo_ms" 'BEGIN { print t / 1000 }')" \
            "$peer" "$(awk -v t="$peer_ms" 'BEGIN { print t / 1000 }')" "$ratio" "$(verdict "$ratio" $(goal_of "$peer"))"
    done
}

# The goal of a talvo/peer ratio: a relation (le or lt) and a bound.
goal_of() {
    case $1 in
    awk) echo "le 0.70" ;;
    gsl-histogram) echo "lt 1.00" ;;
    write-floor | read-floor) echo "le 1.05" ;;
    esac
}

verdict() {  # ratio relation bound
    local shown="<$3"
    [ "$2" = lt ] || shown="<=$3"
    if awk -v r="$1" -v relation="$2" -v bound="$3" 'BEGIN { exit !(relation == "le" ? r <= bound : r < bound) }'; then
        echo "goal $shown: met"
    else
        echo "goal $shown: NOT met"
    fi
}

echo "talvo: $talvo"
echo "$(nproc) processors; $(awk -W version 2>/dev/null | head -1 || true); $runs rounds per case, medians of wall time"
printf '%-30s %9s   %-14s %9s   %6s\n' "case" "talvo ms" "peer" "peer ms" "ratio"
for kind in six full; do
    label="100 bins, 6 decimals"
    [ "$kind" = six ] || label="100 bins, 19 digits"
    bench_case "$label" "$(talvo_command "$kind")" \
        read-floor "$(read_floor_command "$kind")" \
        awk "$(awk_command "$kind" 0.1 100 "$kind.txt")" \
        gsl-histogram "$(gsl_command "$kind" "$kind.txt")"
done
bench_case "1,000,000 bins" "$(talvo_command million)" write-floor "$(floor_command)"

# ---- Peak resident memory of talvo in each case.
for kind in six full million; do
    /usr/bin/time -f %M -o peak "$talvo" <"answers-$kind" >/dev/null || fail "talvo failed in the $kind case"
    kb=$(tail -1 peak)
    if [ "$kb" -le 4096 ]; then state=met; else state="NOT met"; fi
    printf 'peak memory, %-17s %6d KB   goal <=4096 KB: %s\n' "$kind:" "$kb" "$state"
done

# ---- Instructions, which a loaded machine does not change: callgrind's count
# for talvo and the read floor, each run once on each kind of data.
if command -v valgrind >/dev/null; then
    instructions() {  # command: its whole process's instruction count
        valgrind --tool=callgrind --trace-children=yes --callgrind-out-file=/dev/null sh -c "exec $1" 2>&1 >/dev/null |
            awk '/Collected :/ { print $NF }'
    }
    for kind in six full; do
        t=$(instructions "$(talvo_command "$kind")")
        f=$(instructions "$(read_floor_command "$kind")")
        [ -n "$t" ] && [ -n "$f" ] || fail "callgrind gave no count for the $kind data"
        ratio=$(awk -v t="$t" -v f="$f" 'BEGIN { printf "%.3f", t / f }')
        if [ "$kind" = six ]; then shown=$(verdict "$ratio" le 1.20); else shown="(no goal)"; fi
        printf 'instructions, %-10s talvo %11d   read floor %11d   %6s   %s\n' "$kind:" "$t" "$f" "$ratio" "$shown"
    done
else
    echo "instructions: valgrind not found (Debian: valgrind); not counted"
fi
