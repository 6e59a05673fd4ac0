# SPDX-License-Identifier: Apache-2.0
# The 32-bit Linux build: the same sources compiled by the multilib g++ for
# i386 (the top CMakeLists.txt adds SSE2 arithmetic for every 32-bit x86
# target, so each double operation rounds to double on its own). The programs
# run by emulation where the kernel runs no 32-bit code: CTest puts the
# emulator in front of every test program, and the end-to-end cases reach
# talvo through a wrapper that does the same. GoogleTest is built from its
# sources for this target (the packaged library is 64-bit).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386-static)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
