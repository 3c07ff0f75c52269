# Runs cmake/page_script_text.cmake on one file per case and compares the embedded text, or,
# for a file it must refuse, the failure and its message.
#   cmake -DWORK=<scratch folder> -P page_script_text_test.cmake
set(_rule ${CMAKE_CURRENT_LIST_DIR}/../../cmake/page_script_text.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# name | file text | embedded text, or "!" and the start of the refusal (no semicolons: the
# cases are a CMake list)
set(_cases
  "lf_lines|a()\n// note\nb()\n|a()\n// note\nb()"
  "crlf_lines|a()\r\n// note\r\nb()\r\n|a()\n// note\nb()"
  "no_final_break|a()\nb()|a()\nb()"
  "one_break_dropped|a()\n\n|a()\n"
  "blank_lines_kept|\na()\r\n\r\nb()|\na()\n\nb()"
  "delimiter|x = 1 // )tamrel\" would end the literal\n|!a page script must not contain )tamrel\""
  "lone_cr|a()\rb()\n|!a page script breaks its lines with LF or CR LF")

foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _input)
  list(GET _parts 2 _expected)
  file(WRITE ${WORK}/${_name}.js "${_input}")
  file(REMOVE ${WORK}/${_name}.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${WORK}/${_name}.js -DOUT=${WORK}/${_name}.txt -P ${_rule}
                  RESULT_VARIABLE _rc ERROR_VARIABLE _err OUTPUT_QUIET)
  if(_expected MATCHES "^!")
    string(SUBSTRING "${_expected}" 1 -1 _message)
    # CMake wraps long messages: compare with every run of white space as one space.
    string(REGEX REPLACE "[ \t\n]+" " " _flat "${_err}")
    string(FIND "${_flat}" "${_message}" _at)
    if(_rc EQUAL 0 OR _at EQUAL -1 OR EXISTS ${WORK}/${_name}.txt)
      message(SEND_ERROR "${_name}: not refused with \"${_message}\" (exit ${_rc}): ${_err}")
    endif()
  elseif(NOT _rc EQUAL 0)
    message(SEND_ERROR "${_name}: refused (exit ${_rc}): ${_err}")
  else()
    file(READ ${WORK}/${_name}.txt _actual)
    if(NOT _actual STREQUAL _expected)
      message(SEND_ERROR "${_name}: embedded [${_actual}], expected [${_expected}]")
    endif()
  endif()
endforeach()
