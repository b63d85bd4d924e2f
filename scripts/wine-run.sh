#!/bin/sh
# Runs one Windows program under Wine for CTest. Wine's background processes would inherit
# CTest's output pipe and keep it open for seconds; sending the program's output through a
# temporary file avoids that. The program's exit code is kept.
: "${WINEDEBUG:=-all}"
export WINEDEBUG
out=$(mktemp)
"$(dirname "$0")/wine.sh" "$@" >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
exit $rc
