#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Lets the kernel hand i386 ELF programs to qemu-i386-static (binfmt_misc),
# for a machine that runs no 32-bit program itself: Wine's 32-bit loader is
# one. Needs root.
#   usage: i386_binfmt.sh register|unregister
# register mounts binfmt_misc when it is not mounted and adds an entry for the
# i386 ELF header with the F flag (the emulator is opened now, so it serves
# every namespace), unless an enabled entry for that header is there already:
# that one is left alone and used. unregister removes only the entry that
# register added, and unmounts binfmt_misc if register mounted it (the
# entry's name says so) and nothing else is registered there.
set -euo pipefail
misc=/proc/sys/fs/binfmt_misc
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# The header as binfmt_misc shows it back in an entry.
shown=7f454c4601010100000000000000000002000300

ours() { ls "$misc" 2>/dev/null | grep -E '^talvo-i386(-mounted)?$' || true; }

case ${1:-} in
register)
    mounted=
    if [ ! -e "$misc/register" ]; then
        mount -t binfmt_misc binfmt_misc "$misc"
        mounted=-mounted
    fi
    [ "$(cat "$misc/status")" = enabled ] || { echo "binfmt_misc is disabled here"; exit 1; }
    for entry in "$misc"/*; do
        case $(basename "$entry") in register | status) continue ;; esac
        if grep -qx enabled "$entry" && grep -q "^magic $shown" "$entry"; then
            echo "i386 programs: $(sed -n 's/^interpreter //p' "$entry") (entry $(basename "$entry"), left in place)"
            exit 0
        fi
    done
    emulator=$(command -v qemu-i386-static) || { echo "qemu-i386-static is missing (package qemu-user-static)"; exit 1; }
    printf ':talvo-i386%s:M::%s:%s:%s:F\n' "$mounted" "$magic" "$mask" "$emulator" >"$misc/register"
    echo "i386 programs: $emulator (entry talvo-i386$mounted)"
    ;;
unregister)
    entry=$(ours)
    [ -n "$entry" ] || exit 0
    echo -1 >"$misc/$entry"
    if [ "$entry" = talvo-i386-mounted ] && [ -z "$(ls "$misc" | grep -vxE 'register|status')" ]; then
        umount "$misc"
    fi
    ;;
*)
    echo "usage: $0 register|unregister" >&2
    exit 2
    ;;
esac
