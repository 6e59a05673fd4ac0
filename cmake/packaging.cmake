# SPDX-License-Identifier: Apache-2.0
# The Windows package: `cpack` in a Windows build makes a .zip holding
# talvo.exe, the guide for Windows users (README-Windows.txt, see doc/), the
# licence, the plot script, the manual as text (talvo.txt) and the worked
# example (examples/), which is what `cmake --install` puts in place:
# talvo-VERSION-windows-x86_64.zip from the 64-bit build,
# talvo-VERSION-windows-x86.zip from the 32-bit one. (The Debian package is
# built from debian/.)
if(NOT WIN32)
    return()
endif()
set(CPACK_PACKAGE_NAME talvo)
set(CPACK_PACKAGE_VENDOR "the talvo authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bin a column of a numeric table into a histogram")
# Read by installers' generators, not by the .zip's; CPack wants it at the
# configure, before the guide is made.
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# talvo.exe is stripped when it is linked (app/).
set(CPACK_STRIP_FILES OFF)
set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME windows-${CMAKE_SYSTEM_PROCESSOR})
# Two builds of a commit give the same .zip: every file in it takes one time,
# SOURCE_DATE_EPOCH when it is set, else the last commit's.
set(CPACK_TALVO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/repeatable-zip.cmake)
include(CPack)
