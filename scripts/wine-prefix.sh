#!/bin/sh
# Creates the private Wine prefix given as $1 unless it exists. The Mono and Gecko installers
# are disabled: nothing here needs them and the machines have no network for them.
set -eu
prefix=$(realpath -m "$1")
[ -f "$prefix/system.reg" ] && exit 0
mkdir -p "$prefix"
WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d" wineboot -i >/dev/null 2>&1
WINEPREFIX=$prefix wineserver -w
