# The i686 (32-bit) Windows target, cross-compiled with mingw-w64.
set(TOOLCHAIN_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
