# SPDX-License-Identifier: Apache-2.0
# Sourced by every script that runs Windows programs under Wine: sets WINE and
# WINESERVER to the programs the wine64 package installs (unless set), and
# silences Wine's own messages. It offers:
#   wine_environment DIR   the environment (as NAME=VALUE words for env) of a
#                          Wine of its own in DIR: its prefix, and a TMPDIR for
#                          the folder where the wine server makes its socket
#   wine_stop [COMMAND...] stops the current prefix's server and waits for it,
#                          run through COMMAND (env ..., setpriv ...) if given
#   wine_scratch_prefix    unless WINEPREFIX is set, gives this script a
#                          scratch prefix, stopped and removed by wine_finish
#   wine_finish            what an EXIT trap must call (the trap is set; a
#                          script with more to do at exit calls it from its own)
WINE=${WINE:-$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -n 1)}
WINESERVER=${WINESERVER:-$(dpkg -L wine64 2>/dev/null | grep '/wineserver64$' | head -n 1)}
export WINE WINESERVER WINEDEBUG=-all

wine_environment() {
    echo "HOME=$1 WINEPREFIX=$1/prefix TMPDIR=$1/tmp"
}

wine_stop() {
    "$@" "$WINESERVER" -k 2>/dev/null
    "$@" "$WINESERVER" -w 2>/dev/null
}

wine_scratch=
wine_finish() {
    if [ -n "$wine_scratch" ]; then
        wine_stop
        rm -rf "$wine_scratch"
        wine_scratch=
    fi
}

wine_scratch_prefix() {
    if [ -z "${WINEPREFIX:-}" ]; then
        wine_scratch=$(mktemp -d)
        mkdir "$wine_scratch/prefix" "$wine_scratch/tmp"
        # The scratch folders of the cases go in there too: an unprivileged
        # case must reach its own.
        chmod 755 "$wine_scratch" "$wine_scratch/tmp"
        export WINEPREFIX=$wine_scratch/prefix TMPDIR=$wine_scratch/tmp
        trap wine_finish EXIT
    fi
    "$WINE" wineboot -i >/dev/null 2>&1
}
