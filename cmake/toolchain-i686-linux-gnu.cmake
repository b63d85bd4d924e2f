# The Windows-free core for 32-bit x86 Linux, with the host's g++ (g++-multilib), computing in
# SSE2 registers as the i686 DLLs do: its tests then show at 32 bits what the i686 DLLs compute.
# Linked statically, so that qemu's user-mode emulator runs the tests on any machine, also one
# whose kernel refuses 32-bit programs and that has no 32-bit libraries installed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")
find_program(QEMU_I386 qemu-i386-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_I386})
