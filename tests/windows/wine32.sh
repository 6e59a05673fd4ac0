# SPDX-License-Identifier: Apache-2.0
# Sourced after wine.sh by the scripts that run the 32-bit talvo.exe on a
# machine whose kernel runs no 32-bit program: Wine starts a 32-bit program
# with its 32-bit loader, an i386 program that qemu-i386-static runs once
# tests/e2e/i386_binfmt.sh has registered it (as root). Each start of a 32-bit
# program takes a minute or more there. It offers:
#   wine32_start   gives the script a scratch prefix ready for 32-bit programs
#                  and registers the emulator, or fails saying what is missing;
#                  its EXIT trap stops and removes the prefix and removes the
#                  registration again
wine32_binfmt=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../e2e/i386_binfmt.sh

wine32_finish() {
    wine_finish
    bash "$wine32_binfmt" unregister
}

wine32_start() {
    local loader32 dlls32 start=$SECONDS
    loader32=$(dpkg -L wine32:i386 2>/dev/null | grep '/lib/wine/wine$' | head -n 1)
    [ -n "$loader32" ] || { echo "Wine's 32-bit loader is missing (package wine32:i386)"; return 1; }
    dlls32=$(dirname "$(dpkg -L libwine:i386 2>/dev/null | grep '/i386-windows/kernel32.dll$' | head -n 1)")
    [ -e "$dlls32/kernel32.dll" ] || { echo "Wine's 32-bit system DLLs are missing (package libwine:i386)"; return 1; }
    # The prefix is a scratch one, made before 32-bit programs can run: Wine
    # then leaves out the 32-bit half of its set-up, minutes under emulation.
    # That half would fill the 32-bit system folder, where the 32-bit loader
    # looks for kernel32.dll and the rest, so the folder gets Wine's 32-bit DLLs here.
    unset WINEPREFIX
    wine_scratch_prefix
    trap wine32_finish EXIT
    ln -sf "$dlls32"/*.dll "$WINEPREFIX/drive_c/windows/syswow64/"
    echo "prefix ready in $((SECONDS - start)) s"
    bash "$wine32_binfmt" register || return 1
    "$loader32" --version >/dev/null 2>&1 || { echo "the i386 loader does not run: $loader32"; return 1; }
}
