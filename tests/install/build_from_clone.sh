#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Clones the repository's last commit into a new folder and builds a package
# there as a packager would, from nothing but the clone: the Debian package
# with dpkg-buildpackage (its tests left to the rest of CI), or a Windows
# .zip with cpack: the 64-bit one (zip, the windows preset) or the 32-bit one
# (zip-x86, the windows-x86 preset). Prints the package's path. A package
# build must leave nothing in the checkout that git does not ignore.
#   usage: build_from_clone.sh deb|zip|zip-x86 FOLDER
set -eu
kind=$1
folder=$2
repository=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
mkdir -p "$folder"
git clone -q "$repository" "$folder/talvo"
cd "$folder/talvo"
case $kind in
    deb)
        DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b >"$folder/build.log" 2>&1 ||
            { tail -30 "$folder/build.log"; exit 1; }
        # What the build leaves in the checkout is ignored by git.
        left=$(git status --porcelain --ignore-submodules)
        [ -z "$left" ] || { echo "the package build left in the checkout:"; echo "$left"; exit 1; } >&2
        ls "$folder"/talvo_*.deb ;;
    zip | zip-x86)
        preset=windows${kind#zip}
        # Everything but the tests: the program and the manual's text.
        { cmake --preset "$preset" -DTALVO_TESTS=OFF && cmake --build "build-$preset" &&
              (cd "build-$preset" && cpack); } >"$folder/build.log" 2>&1 ||
            { tail -30 "$folder/build.log"; exit 1; }
        ls "$folder"/talvo/"build-$preset"/talvo-*-windows-*.zip ;;
    *)
        echo "usage: build_from_clone.sh deb|zip|zip-x86 FOLDER"; exit 2 ;;
esac
