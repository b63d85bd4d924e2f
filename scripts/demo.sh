#!/bin/sh
# Installs the built broker into the private Wine prefix ($WINEPREFIX) with thermo-setup, then
# runs thermo-cli as a simulation host would: a flash of an equimolar benzene/toluene mixture
# and the T-x-y diagram at 1 atm; then a natural gas with Peng-Robinson: a package of its own,
# a flash, and its phase envelope with the critical point, cricondenbar and cricondentherm. The
# 32-bit thermo-cli (a 32-bit host, using the 32-bit build that thermo-setup installed beside the
# 64-bit one) makes the first flash again, and its table is compared with the 64-bit host's. A second run finds the installation up to date and reuses it.
# Usage: demo.sh BUILD_DIR
set -eu
here=$(dirname "$(realpath "$0")")
wine=$here/wine.sh
build=$(realpath "$1")
dist=$build/dist
install_dir='C:\Program Files\Orvex\Thermo Broker'
installed="$WINEPREFIX/drive_c/Program Files/Orvex/Thermo Broker"
out=$build/demo
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

up_to_date() {
  [ -f "$installed/install-manifest.txt" ] || return 1
  for f in ThermoBroker.dll ReferenceThermoSystem.dll ThermoBroker.tlb CAPE-OPENv0-9-3.tlb thermo-cli.exe \
           x86/ThermoBroker.dll x86/ReferenceThermoSystem.dll x86/ThermoBroker.tlb x86/CAPE-OPENv0-9-3.tlb \
           x86/thermo-cli.exe; do
    cmp -s "$dist/$f" "$installed/$f" || return 1
  done
}

if up_to_date; then
  echo "Using the installation in $install_dir (up to date)."
else
  "$wine" "$dist/thermo-setup.exe" install --dir "$install_dir"
fi

# cli PROGRAM ARGS...: prints the command line as a user types it (an argument with spaces in
# quotes), then runs it.
cli() {
  program=$1
  shift
  typed=${program%.exe}
  for arg in "$@"; do
    case $arg in
      *' '*) typed="$typed \"$arg\"" ;;
      *) typed="$typed $arg" ;;
    esac
  done
  printf '\n$ %s\n' "$typed" >&2
  "$wine" "$install_dir\\$program" "$@"
}

flash="flash --composition benzene=0.5,toluene=0.5 -T 368 -P 101325"
mkdir -p "$out"
# shellcheck disable=SC2086
cli thermo-cli.exe $flash | tee "$out/flash-x64.txt"
cli thermo-cli.exe txy -P 101325 --output "$(winpath "$out")\\benzene-toluene"
echo
echo "The T-x-y diagram is $out/benzene-toluene.svg (points: $out/benzene-toluene.csv)."

gas="methane,ethane,propane,n-butane,nitrogen,carbon dioxide"
gas_z="methane=0.85,ethane=0.07,propane=0.03,n-butane=0.02,nitrogen=0.02,carbon dioxide=0.01"
cli thermo-cli.exe define NaturalGas --property-package PengRobinson --components "$gas" \
  --description "Natural gas, Peng-Robinson"
cli thermo-cli.exe flash -p NaturalGas -z "$gas_z" -T 250 -P 50bar
cli thermo-cli.exe envelope -z "$gas_z" --model PengRobinson --output "$(winpath "$out")\\natural-gas"
echo
echo "The phase envelope is $out/natural-gas.svg (points: $out/natural-gas.csv)."

echo
if "$here/runs-32bit-wine.sh"; then
  # shellcheck disable=SC2086
  cli 'x86\thermo-cli.exe' $flash >"$out/flash-x86.txt"
  if cmp -s "$out/flash-x64.txt" "$out/flash-x86.txt"; then
    printf '%s\n' "The 32-bit host (x86\\thermo-cli.exe, the 32-bit DLLs) printed the same table."
  else
    echo "The 32-bit host printed another table:"
    diff "$out/flash-x64.txt" "$out/flash-x86.txt" || true
    exit 1
  fi
else
  echo "The 32-bit host was not run: $("$here/runs-32bit-wine.sh" -v)."
fi
