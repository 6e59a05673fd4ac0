# SPDX-License-Identifier: Apache-2.0
# Renders the manual page PAGE as the Windows package's text TEXT, with GROFF:
# ASCII without overstrikes (no bold or underline made of backspaces, no
# escape sequences), its Windows passages chosen, and CR LF line ends.
#   cmake -DGROFF=groff -DPAGE=talvo.1 -DTEXT=talvo.txt -P render-text.cmake
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -dwindows=1 ${PAGE}
                OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff could not render ${PAGE} (status ${status}):\n${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
