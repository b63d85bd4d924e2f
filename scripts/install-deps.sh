#!/usr/bin/env bash
# Installs the system packages the build and the tests need, skipping what is present.
# Used by the Makefile (make demo / make test) and by CI, so the list lives only here.
#
# 32-bit Wine (wine32:i386, from the i386 architecture) runs the i686 DLLs and test programs.
# It is installed only on a machine that can run 32-bit programs (scripts/runs-32bit.sh): on one
# that cannot, Debian's `wine` would pick its 32-bit loader and fail for every program. Wine
# prefixes made before it arrived are made anew by scripts/wine-prefix.sh.
set -euo pipefail
here=$(dirname "$0")

PACKAGES=(
  cmake ninja-build make g++ googletest libgtest-dev clang libclang-rt-14-dev
  wine wine64 libwine-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools
)
add_i386=false
if "$here/runs-32bit.sh"; then
  PACKAGES+=(wine32:i386)
  dpkg --print-foreign-architectures | grep -qx i386 || add_i386=true
else
  if dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
    echo "This machine cannot run 32-bit programs: wine32:i386 is installed but cannot run;" \
         "scripts/wine.sh uses the 64-bit loader and the i686 tests will not run."
  else
    echo "This machine cannot run 32-bit programs: 32-bit Wine is not installed and the i686" \
         "tests will not run."
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if $add_i386; then
  echo "Adding the i386 architecture (for wine32:i386)"
  $SUDO dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
# wine32's recommended packages (32-bit graphics and sound libraries) are not needed for
# console programs.
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
