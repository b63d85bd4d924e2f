#!/usr/bin/env bash
# Installs the system packages the build and the tests need, skipping what is present.
# Used by the Makefile (make demo / make test) and by CI, so the list lives only here.
#
# 32-bit Wine (wine32:i386, from the i386 architecture) runs the i686 DLLs and test programs.
# It is installed only where the kernel runs 32-bit programs (scripts/runs-32bit.sh): elsewhere
# it could never start. Whether the i686 Windows tests then run is decided by what the machine
# does (scripts/runs-32bit-wine.sh), not by this list. Wine prefixes made before it arrived are
# made anew by scripts/wine-prefix.sh.
# g++-multilib and qemu's user-mode emulator build the Windows-free core for i686 Linux and run
# its tests on every machine, whatever its kernel refuses.
set -euo pipefail
here=$(dirname "$0")

PACKAGES=(
  cmake ninja-build make g++ googletest libgtest-dev clang libclang-rt-14-dev
  wine wine64 libwine-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools
  g++-multilib qemu-user-static
)
add_i386=false
kernel_refuses=false
if "$here/runs-32bit.sh"; then
  PACKAGES+=(wine32:i386)
  dpkg --print-foreign-architectures | grep -qx i386 || add_i386=true
else
  kernel_refuses=true
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if $kernel_refuses; then
  echo "This machine's kernel refuses 32-bit programs: 32-bit Wine is not installed and the" \
       "i686 Windows tests will not run (the i686 core's tests run under qemu)."
fi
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
