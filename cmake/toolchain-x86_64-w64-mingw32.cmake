# The x86_64 Windows target, cross-compiled with mingw-w64.
set(TOOLCHAIN_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
