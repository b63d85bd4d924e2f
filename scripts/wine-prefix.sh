#!/usr/bin/env bash
# Creates the private Wine prefix given as $1 unless a usable one exists. The Mono and Gecko
# installers are disabled: nothing here needs them and the machines have no network for them.
#
# A prefix made before 32-bit Wine (wine32:i386) was installed is 64-bit only: its
# drive_c/windows/syswow64 is empty, and once the 32-bit loader is there every program in it
# fails with "could not load kernel32.dll, status c0000135". Such a prefix is made anew where
# 32-bit Wine runs (runs-32bit-wine.sh; elsewhere the 32-bit half cannot be filled in, and
# 64-bit programs keep working in it).
set -eu
here=$(dirname "$0")
prefix=$(realpath -m "$1")

if [ -f "$prefix/system.reg" ]; then
    if grep -q '^#arch=win64' "$prefix/system.reg" &&
       [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ] && "$here/runs-32bit-wine.sh"; then
        echo "The Wine prefix $prefix was made without 32-bit Wine; making it anew."
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
        rm -rf "$prefix"
    else
        exit 0
    fi
fi
mkdir -p "$prefix"
WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d" \
    "$here/wine.sh" wineboot -i >/dev/null 2>&1
WINEPREFIX=$prefix wineserver -w
