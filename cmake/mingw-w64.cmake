# SPDX-License-Identifier: Apache-2.0
# Cross-building the Windows console program with Debian's mingw-w64 (POSIX
# threads), linked statically so talvo.exe needs no DLL beside it.
# TALVO_MINGW_ARCH picks the target: x86_64 (the default) or i686, the 32-bit
# program (the build adds SSE2 arithmetic for every 32-bit x86 target, see
# the top CMakeLists.txt).
set(TALVO_MINGW_ARCH x86_64 CACHE STRING "The Windows target: x86_64 or i686")
# The checks CMake compiles read this file again, and must get the same target.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TALVO_MINGW_ARCH)
if(TALVO_MINGW_ARCH STREQUAL "x86_64")
    set(CMAKE_SYSTEM_PROCESSOR x86_64)
elseif(TALVO_MINGW_ARCH STREQUAL "i686")
    set(CMAKE_SYSTEM_PROCESSOR x86)
else()
    message(FATAL_ERROR "TALVO_MINGW_ARCH is x86_64 or i686, not ${TALVO_MINGW_ARCH}")
endif()
set(triple ${TALVO_MINGW_ARCH}-w64-mingw32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
