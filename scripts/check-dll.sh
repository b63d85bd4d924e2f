#!/bin/sh
# Checks a built DLL: it exports exactly the names listed in its .def file (undecorated) and
# imports only DLLs that every Windows installation has.
# Usage: check-dll.sh OBJDUMP DLL DEF
set -eu
objdump=$1 dll=$2 def=$3
dump=$($objdump -p "$dll")

expected=$(sed -n '/^EXPORTS/,$p' "$def" | tail -n +2 | awk 'NF && $1 !~ /^;/ {print $1}' | sort)
actual=$(printf '%s\n' "$dump" | awk '/\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && /^[ \t]*\[/ {print $NF; next} t {t=0}' | sort)
if [ "$expected" != "$actual" ]; then
  echo "$dll: exports differ from $def"; echo "expected:"; echo "$expected"; echo "actual:"; echo "$actual"
  exit 1
fi

bad=$(printf '%s\n' "$dump" | awk '/DLL Name:/ {print tolower($3)}' |
      grep -Ev '^(kernel32|advapi32|ole32|oleaut32|user32|msvcrt|shell32|shlwapi|rpcrt4)\.dll$' || true)
if [ -n "$bad" ]; then
  echo "$dll imports non-system DLLs: $bad"
  exit 1
fi
echo "$(basename "$dll"): exports and imports ok"
