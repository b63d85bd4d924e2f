#!/usr/bin/env bash
# `wine`, with a loader that runs on this machine. Debian's `wine` starts the 32-bit loader
# whenever wine32:i386 is installed and lets it hand 64-bit programs to the 64-bit one; on a
# machine that cannot run 32-bit programs (scripts/runs-32bit.sh) that loader fails with "Exec
# format error" for every program. There the 64-bit loader is started directly (it is not on the
# PATH on Debian), WINELOADER makes Wine start child processes with it too, and THERMO_NO_32BIT
# tells the tests that 32-bit programs cannot run.
# Usage: wine.sh PROGRAM [ARGS...]   (the same as wine)
here=$(dirname "$0")
if [ -x /usr/lib/wine/wine ] && [ -x /usr/lib/wine/wine64 ] && ! "$here/runs-32bit.sh"; then
    export WINELOADER=/usr/lib/wine/wine64 THERMO_NO_32BIT=1
    exec /usr/lib/wine/wine64 "$@"
fi
exec wine "$@"
