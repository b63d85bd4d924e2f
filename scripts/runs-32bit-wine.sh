#!/usr/bin/env bash
# Exits 0 when this machine runs 32-bit Windows programs under Wine, 1 when it cannot; with -v it
# also prints why not. This is the one decision that the Makefile, the Wine wrapper (and through
# it every test) take, so a test run by hand gets the answer `make test` got. It asks what the
# machine does, never which packages are installed: the kernel must run 32-bit programs
# (runs-32bit.sh) and 32-bit Wine's loader must be there and start. wine32:i386 can be installed
# on a machine whose kernel refuses it, and missing on one that would run it.
set -u
here=$(dirname "$0")
loader32=/usr/lib/wine/wine
reason=
if ! "$here/runs-32bit.sh"; then
    reason="this machine's kernel refuses 32-bit programs"
elif [ ! -x "$loader32" ]; then
    reason="32-bit Wine (wine32:i386) is not installed"
elif ! "$loader32" --version >/dev/null 2>&1; then
    reason="32-bit Wine is installed but its loader does not start"
fi
[ -z "$reason" ] && exit 0
[ "${1:-}" = -v ] && echo "$reason"
exit 1
