# The text of one page script as the plug-in embeds it: the file's own text, with CR LF turned
# into LF (a Windows checkout gives the same text) and without the line feed that ends the
# file, so the script ends with its last line. The text goes into a C++ raw string literal,
# so it must not hold that literal's closing delimiter; a lone CR is refused as well.
#
# Also runs on its own, for the tests of this rule:
#   cmake -DIN=<script file> -DOUT=<text file> -P page_script_text.cmake
set(TAMREL_PAGE_SCRIPT_DELIMITER "tamrel")

function(tamrel_read_page_script file out_var)
  file(READ "${file}" _text)
  string(REPLACE "\r\n" "\n" _text "${_text}")
  string(REGEX REPLACE "\n$" "" _text "${_text}")
  string(FIND "${_text}" "\r" _cr)
  if(NOT _cr EQUAL -1)
    message(FATAL_ERROR "${file}: a page script breaks its lines with LF or CR LF, not a lone CR")
  endif()
  string(FIND "${_text}" ")${TAMREL_PAGE_SCRIPT_DELIMITER}\"" _end)
  if(NOT _end EQUAL -1)
    message(FATAL_ERROR "${file}: a page script must not contain )${TAMREL_PAGE_SCRIPT_DELIMITER}\"")
  endif()
  set(${out_var} "${_text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tamrel_read_page_script("${IN}" _text)
  file(WRITE "${OUT}" "${_text}")
endif()
