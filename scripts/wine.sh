#!/usr/bin/env bash
# `wine`, with a loader that runs on this machine, and the word the tests read: THERMO_NO_32BIT
# is set exactly where 32-bit Windows programs cannot run here (runs-32bit-wine.sh decides), so
# a test started by CTest, by make or by hand gets the same answer.
# Debian's `wine` starts the 32-bit loader whenever wine32:i386 is installed and lets it hand
# 64-bit programs to the 64-bit one; where that loader cannot run it would fail for every
# program, so the 64-bit loader is started directly (it is not on the PATH on Debian), and
# WINELOADER makes Wine start child processes with it too.
# Usage: wine.sh PROGRAM [ARGS...]   (the same as wine)
here=$(dirname "$0")
if "$here/runs-32bit-wine.sh"; then
    unset THERMO_NO_32BIT
    exec wine "$@"
fi
export THERMO_NO_32BIT=1
if [ -x /usr/lib/wine/wine64 ]; then
    export WINELOADER=/usr/lib/wine/wine64
    exec /usr/lib/wine/wine64 "$@"
fi
exec wine "$@"
