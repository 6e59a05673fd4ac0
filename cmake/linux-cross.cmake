# SPDX-License-Identifier: Apache-2.0
# Linux builds for other processors, cross-built with Debian's cross compilers
# (package g++-TRIPLE, which installs the target's C library under
# /usr/TRIPLE) and run under qemu-user: CTest puts the emulator in front of
# every test program, and the end-to-end cases reach talvo through a wrapper
# that does the same (see tests/). GoogleTest is built from its sources for
# the target. TALVO_LINUX_ARCH picks the target by its Debian name:
#   i386    32-bit x86 (the top CMakeLists.txt adds SSE2 arithmetic, so each
#           double operation rounds to double on its own)
#   armhf   32-bit ARM, hard float: a `char` is unsigned
#   s390x   64-bit IBM Z: big-endian
# (Debian's g++-multilib, the other way to build for i386, cannot be installed
# beside any cross compiler.)
# Every program is linked statically, the test programs too, so that the
# emulator loads no library of the build machine: run with the target's
# shared libraries from /usr/TRIPLE (qemu's -L), a program would take its
# loader from there but its libraries from wherever the machine's loader
# cache names them, and where the machine has libraries of that architecture
# itself (Wine brings i386 ones) those are of another version: a forked test
# child hangs. Linking GoogleTest statically brings the linker's note that its
# result streaming (getaddrinfo) needs the C library's shared libraries; the
# tests do not stream their results.
set(TALVO_LINUX_ARCH armhf CACHE STRING "The Linux target, by its Debian name: i386, armhf or s390x")
# The checks CMake compiles read this file again, and must get the same target.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TALVO_LINUX_ARCH)
if(TALVO_LINUX_ARCH STREQUAL "i386")
    set(triple i686-linux-gnu)
    set(CMAKE_SYSTEM_PROCESSOR i686)
    set(emulator qemu-i386-static)
elseif(TALVO_LINUX_ARCH STREQUAL "armhf")
    set(triple arm-linux-gnueabihf)
    set(CMAKE_SYSTEM_PROCESSOR arm)
    set(emulator qemu-arm-static)
    # GCC notes, on ARM, each call whose argument is passed as it was not
    # before GCC 7.1: that matters only beside code that an older GCC built.
    set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
elseif(TALVO_LINUX_ARCH STREQUAL "s390x")
    set(triple s390x-linux-gnu)
    set(CMAKE_SYSTEM_PROCESSOR s390x)
    set(emulator qemu-s390x-static)
else()
    message(FATAL_ERROR "TALVO_LINUX_ARCH is i386, armhf or s390x, not ${TALVO_LINUX_ARCH}")
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
# Libraries and packages of the target only (not the build machine's
# GoogleTest or benchmark library); programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator})
