#!/bin/sh
# Installs the built broker into the private Wine prefix ($WINEPREFIX) with thermo-setup, then
# runs thermo-cli as a simulation host would: a flash of an equimolar benzene/toluene mixture
# and the T-x-y diagram at 1 atm. A second run finds the installation up to date and reuses it.
# Usage: demo.sh BUILD_DIR
set -eu
build=$(realpath "$1")
wine=$(dirname "$(realpath "$0")")/wine.sh
dist=$build/dist
install_dir='C:\Program Files\Orvex\Thermo Broker'
installed="$WINEPREFIX/drive_c/Program Files/Orvex/Thermo Broker"
out=$build/demo
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

up_to_date() {
  [ -f "$installed/install-manifest.txt" ] || return 1
  for f in ThermoBroker.dll ReferenceThermoSystem.dll ThermoBroker.tlb CAPE-OPENv0-9-3.tlb thermo-cli.exe; do
    cmp -s "$dist/$f" "$installed/$f" || return 1
  done
}

if up_to_date; then
  echo "Using the installation in $install_dir (up to date)."
else
  "$wine" "$dist/thermo-setup.exe" install --dir "$install_dir"
fi

cli() {
  printf '\n$ thermo-cli %s\n' "$*"
  "$wine" "$install_dir\\thermo-cli.exe" "$@"
}

mkdir -p "$out"
cli flash --composition benzene=0.5,toluene=0.5 -T 368 -P 101325
cli txy -P 101325 --output "$(winpath "$out")\\benzene-toluene"
echo
echo "The T-x-y diagram is $out/benzene-toluene.svg (points: $out/benzene-toluene.csv)."
