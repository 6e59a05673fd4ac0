# SPDX-License-Identifier: Apache-2.0
# Packages: `cpack -G DEB` on Linux makes a Debian package (the program, its
# manual page, the plot script, the README and the copyright notice);
# `cpack` on the Windows build makes a .zip holding talvo.exe, the README and
# the plot script. What goes in is what `cmake --install` puts in place.
set(CPACK_PACKAGE_NAME talvo)
set(CPACK_PACKAGE_VENDOR "talvo maintainers")
set(CPACK_PACKAGE_CONTACT "talvo maintainers <maintainers@talvo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bin one column of a numeric text table onto a regular mesh")
set(CPACK_PACKAGE_DESCRIPTION [[
talvo asks (in Italian) for a data file, a histogram file and a column,
shows the column's count, range, mean, sample variance and standard
deviation, and writes a two-column histogram (bin centre, count) of the
column on the mesh you choose, with a log of the run. Every line it writes
has a fixed layout with exact decimal digits, so its files are the same
bytes on every machine.]])
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-${CMAKE_SYSTEM_PROCESSOR})
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    # Installed where the build was configured to install (/usr for a
    # package), so the manual page names the plot script where it lands.
    set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
    set(CPACK_DEBIAN_PACKAGE_SECTION science)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The dependencies are read off what the program links.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnuplot")
endif()
include(CPack)
