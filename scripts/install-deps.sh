#!/usr/bin/env bash
# Installs the system packages the build and the tests need, skipping what is present.
# Used by the Makefile (make demo / make test) and by CI, so the list lives only here.
set -euo pipefail

PACKAGES=(
  cmake ninja-build make g++ googletest libgtest-dev clang libclang-rt-14-dev
  wine wine64 libwine-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
