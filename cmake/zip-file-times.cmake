# SPDX-License-Identifier: Apache-2.0
# Run by cpack before it packs: sets the time of every file and folder about
# to go into the .zip to SOURCE_DATE_EPOCH, or to the last commit's time.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CPACK_TALVO_SOURCE_DIR}
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT entries)
if(entries)
    execute_process(COMMAND touch -h -d @${epoch} ${entries} COMMAND_ERROR_IS_FATAL ANY)
endif()
