# SPDX-License-Identifier: Apache-2.0
# Run by cpack once the .zip is made: dates every file in it at
# SOURCE_DATE_EPOCH, or else at the last commit's time, and drops what differs
# from one build to the next, so that two builds of a commit give the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CPACK_TALVO_SOURCE_DIR}
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
find_program(python3 python3 REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND ${python3} ${CMAKE_CURRENT_LIST_DIR}/repeatable_zip.py ${package} ${epoch}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
