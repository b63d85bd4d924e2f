#!/bin/sh
# Registers the built broker DLL and both type libraries in the private Wine prefix
# ($WINEPREFIX) and runs the demonstration host against it. Usage: demo.sh BUILD_DIR
set -eu
build=$1
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

wine regsvr32 /s "$(winpath "$build/module/ThermoBroker.dll")" 2>/dev/null
for tlb in ThermoBroker.tlb CAPE-OPENv0-9-3.tlb; do
  wine "$build/tools/register-typelib.exe" "$(winpath "$build/idl/$tlb")" 2>/dev/null
done
# Wine's own start-up chatter goes to stderr; the host prints its answers on stdout.
wine "$build/tools/demo-host.exe" 2>/dev/null
