# The i686 (32-bit) Windows target, cross-compiled with mingw-w64.
set(TOOLCHAIN_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
# Doubles in SSE2 registers, as on x86_64: without this i686 code keeps intermediate results in
# the x87 registers with 80-bit precision and the 32-bit DLLs compute other numbers than the
# 64-bit ones. Windows and Wine call into the DLLs with a stack aligned to 4 bytes only, so
# functions that keep SSE values on the stack realign it.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
