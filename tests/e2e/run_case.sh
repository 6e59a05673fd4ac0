#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs one end-to-end case against a built talvo in a scratch directory and
# compares every byte it leaves behind.
#   usage: run_case.sh TALVO CASE_DIR [PLATFORM]
# PLATFORM is posix (the default) or windows: then TALVO is talvo.exe, run
# under Wine ($WINE, by default the loader that the wine64 package installs).
# Where the build's programs run under an emulator, TALVO is the wrapper the
# build makes, and TALVO_EMULATOR names the emulator (a case may allow for it).
#
# A case is a folder:
#   answers          what the user types (standard input); absent: no input
#   input/           files copied into the scratch directory first
#   setup            optional bash run in the scratch directory first; exit
#                    77 there (saying why) when the case cannot run here
#   teardown         optional bash run in the scratch directory at the end,
#                    whatever happened (to unmount what setup mounted)
#   command          optional bash that runs "$TALVO" itself (default: with
#                    answers as standard input); runs in the scratch directory,
#                    and finds the runner's helper scripts in $E2E_TOOLS and
#                    the platform in $PLATFORM (on posix the build's other
#                    programs lie beside "$TALVO", run with $TALVO_EMULATOR
#                    in front where there is one); runs in a process group
#                    of its own, and whatever it leaves running is ended
#                    with it
#   unprivileged     present: run talvo as an ordinary user when we are root
#                    (on windows under a Wine prefix of that user's own)
#   platforms        optional: the platforms the case applies to, one a line
#                    (on windows, a command finds the build's other programs
#                    in $BUILD_DIR and Wine's loader in $WINE)
#   expected/stdout, expected/stderr, expected/status
#   expected/files/  files that must exist afterwards, byte for byte (a file
#                    in a subfolder there is looked for in that subfolder)
#   expected/absent  names (one a line) that must not exist afterwards
#   expected.PLATFORM/  the same names, where that platform legitimately
#                    differs; each file there replaces its namesake
#   timeout          optional: the seconds CTest allows the case, for one
#                    that takes seconds (the default bound is 30)
# In expected files, @DIR@ stands for the scratch directory (in either form),
# and @VERSION@ for the project's version (its project() in CMakeLists.txt).
# Exits 0 when the case passes, 1 when it fails, 77 when it does not apply.
set -u
talvo=$(realpath "$1")
case_dir=$(realpath "$2")
platform=${3:-posix}
name=$(basename "$case_dir")
e2e_tools=$(dirname "$(realpath "$0")")/tools
version=$(sed -n 's/^project(talvo VERSION \([^ )]*\).*/\1/p' "$e2e_tools/../../../CMakeLists.txt")
if [ -f "$case_dir/platforms" ] && ! grep -qx "$platform" "$case_dir/platforms"; then
    echo "skipped: $name (not on $platform)"
    exit 77
fi
scratch=$(realpath "$(mktemp -d)")
tools=$(mktemp -d)
stop_user_wine() { :; }
group=
# Ends whatever the command left running (a writer blocked on a FIFO that
# talvo never opened, a watchdog), however the run ended.
end_group() { [ -n "$group" ] && kill -KILL -- "-$group" 2>/dev/null; group=; }
finish() {
    end_group
    [ -f "$case_dir/teardown" ] && (cd "$scratch" && bash "$case_dir/teardown")
    stop_user_wine
    rm -rf "$scratch" "$tools"
}
trap finish EXIT
chmod 755 "$scratch"

if [ "$platform" = windows ]; then
    # Cases may run the build's other programs: "$WINE" "$BUILD_DIR/x.exe".
    . "$(dirname "$(realpath "$0")")/../windows/wine.sh"
    BUILD_DIR=$(dirname "$talvo")
    export BUILD_DIR
    wine_environment=()
    if [ -f "$case_dir/unprivileged" ] && [ "$(id -u)" = 0 ]; then
        # Wine keeps a file's read-only attribute as its permission bits,
        # which bind no root: the ordinary user runs a copy of talvo.exe
        # under a Wine prefix of its own, made here and removed at the end.
        chmod 755 "$tools"
        cp "$talvo" "$tools/talvo.exe"
        talvo="$tools/talvo.exe"
        mkdir -p "$tools/wine/prefix" "$tools/wine/tmp"
        chown -R 65534:65534 "$tools/wine"
        read -r -a user_wine <<<"$(wine_environment "$tools/wine")"
        wine_environment=(env "${user_wine[@]}")
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups "${wine_environment[@]}")
        "${as_user[@]}" "$WINE" wineboot -i >/dev/null 2>&1
        stop_user_wine() { wine_stop "${as_user[@]}"; }
    fi
    # Wine cannot cut a standard output that a Linux shell opened on a file,
    # so talvo.exe writes its standard output into a pipe here.
    cat >"$tools/talvo" <<WRAPPER
#!/usr/bin/env bash
${wine_environment[@]} "$WINE" "$talvo" "\$@" | cat
exit "\${PIPESTATUS[0]}"
WRAPPER
    chmod 755 "$tools/talvo"
    talvo="$tools/talvo"
fi

[ -d "$case_dir/input" ] && cp -a "$case_dir/input/." "$scratch/"
answers=/dev/null
[ -f "$case_dir/answers" ] && answers="$case_dir/answers"
cd "$scratch" || exit 2
if [ -f "$case_dir/setup" ]; then
    bash "$case_dir/setup"
    case $? in
    0) ;;
    77) echo "skipped: $name"; exit 77 ;;
    *) echo "setup failed"; exit 1 ;;
    esac
fi

run_as=()
if [ -f "$case_dir/unprivileged" ] && [ "$(id -u)" = 0 ] && [ "$platform" = posix ]; then
    # The ordinary user runs a copy it can reach (the build may lie in a
    # folder closed to others): the program, and where that is the
    # emulator's wrapper, the talvo beside it that the wrapper runs.
    chmod 755 "$tools"
    cp "$talvo" "$tools/"
    [ -n "${TALVO_EMULATOR:-}" ] && cp "$(dirname "$talvo")/talvo" "$tools/talvo"
    talvo="$tools/$(basename "$talvo")"
fi
if [ -f "$case_dir/unprivileged" ] && [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$scratch" 2>/dev/null
    find "$scratch" -name '*.readonly' -exec chmod 444 {} +
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
export TALVO="$talvo" ANSWERS="$answers" E2E_TOOLS="$e2e_tools" PLATFORM="$platform"
if [ -f "$case_dir/command" ]; then
    set -m
    "${run_as[@]}" bash "$case_dir/command" >"$tools/stdout" 2>"$tools/stderr" &
    group=$!
    set +m
    wait "$group"
    status=$?
    end_group
else
    "${run_as[@]}" "$talvo" <"$answers" >"$tools/stdout" 2>"$tools/stderr"
    status=$?
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The platform's own expectation for a name, else the common one.
expected() {
    if [ -e "$case_dir/expected.$platform/$1" ]; then echo "$case_dir/expected.$platform/$1"; else echo "$case_dir/expected/$1"; fi
}

# A file with the scratch directory written as @DIR@, in its POSIX form and in
# the form Windows gives it (Z: and backslashes).
normalized() {
    perl -pe 'BEGIN { ($posix, $windows) = splice @ARGV, 0, 2 } s/\Q$windows\E/\@DIR\@/g; s/\Q$posix\E/\@DIR\@/g' \
        "$scratch" "Z:${scratch//\//\\}" "$1"
}

# An expected file with the project's version in place of @VERSION@.
expanded() {
    perl -pe 'BEGIN { $version = shift @ARGV } s/\@VERSION\@/$version/g' "$version" "$1"
}

compare() {
    local what=$1 actual=$2 wanted=$3
    if ! cmp -s <(normalized "$actual") <(expanded "$wanted"); then
        fail "$what differs"
        diff <(normalized "$actual" | cat -A) <(expanded "$wanted" | cat -A) | head -20
    fi
}

compare stdout "$tools/stdout" "$(expected stdout)"
compare stderr "$tools/stderr" "$(expected stderr)"
expected_status=$(cat "$(expected status)")
[ "$status" = "$expected_status" ] || fail "status $status, expected $expected_status"
for files in "$case_dir"/expected/files "$case_dir"/expected."$platform"/files; do
    [ -d "$files" ] || continue
    while IFS= read -r -d '' file; do
        file_name=${file#"$files"/}
        if [ -f "$scratch/$file_name" ]; then
            compare "$file_name" "$scratch/$file_name" "$(expected "files/$file_name")"
        else
            fail "$file_name missing"
        fi
    done < <(find "$files" -type f -print0 | sort -z)
done
if [ -f "$(expected absent)" ]; then
    while read -r absent; do
        [ -e "$scratch/$absent" ] && fail "$absent should not exist"
    done <"$(expected absent)"
fi
[ "$failures" = 0 ] && echo "passed: $name"
exit $((failures > 0))
