# SPDX-License-Identifier: Apache-2.0
# Sourced by the scripts that run Windows programs under Wine: sets WINE to
# the loader that the wine64 package installs and, unless WINEPREFIX is set,
# gives Wine a scratch prefix of its own (and a scratch TMPDIR for the folder
# that the wine server makes for its socket); at exit the server is stopped
# and both are removed. Wine's own messages are silenced.
WINE=${WINE:-$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -n 1)}
export WINE WINEDEBUG=-all
if [ -z "${WINEPREFIX:-}" ]; then
    wine_work=$(mktemp -d)
    mkdir "$wine_work/prefix" "$wine_work/tmp"
    # The scratch folders of the cases go in there too: an unprivileged case
    # must reach its own.
    chmod 755 "$wine_work" "$wine_work/tmp"
    export WINEPREFIX=$wine_work/prefix TMPDIR=$wine_work/tmp
    wineserver=$(dpkg -L wine64 2>/dev/null | grep '/wineserver64$' | head -n 1)
    trap '"$wineserver" -k 2>/dev/null; "$wineserver" -w 2>/dev/null; rm -rf "$wine_work"' EXIT
fi
"$WINE" wineboot -i >/dev/null 2>&1
