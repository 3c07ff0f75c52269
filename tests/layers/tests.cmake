# The arrows between the plug-in's layers hold: for every layer, a source compiled with that
# layer's include path fails on an include of each layer it must not see (above or beside),
# because the header cannot be found there. Each probe is a target outside the normal build.
set(_order support host webview2 browser publishing actions editor plugin)
# What each layer may see besides itself (as its target_link_libraries state).
set(_sees_support "")
set(_sees_host support)
set(_sees_webview2 support)
set(_sees_browser webview2 host support)
set(_sees_publishing host support)
set(_sees_actions browser webview2 publishing host support)
set(_sees_editor actions browser webview2 publishing host support)
set(_sees_plugin editor actions browser webview2 publishing host support)

set(_probe_dir ${CMAKE_CURRENT_BINARY_DIR}/layer_probes)
set(_probes)
foreach(_layer ${_order})
  foreach(_other ${_order})
    if(_other STREQUAL _layer OR _other IN_LIST _sees_${_layer})
      continue()
    endif()
    file(GLOB _headers RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/${_other}/*.h)
    list(SORT _headers)
    list(GET _headers 0 _header)
    set(_name layer_probe_${_layer}_sees_${_other})
    file(CONFIGURE OUTPUT ${_probe_dir}/${_name}.cpp CONTENT "#include \"${_header}\"\n")
    add_library(${_name} OBJECT EXCLUDE_FROM_ALL ${_probe_dir}/${_name}.cpp)
    target_link_libraries(${_name} PRIVATE tamrel_${_layer})
    list(APPEND _probes "${_name}=${_header}")
  endforeach()
endforeach()

add_test(NAME layer_arrows
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} "-DPROBES=${_probes}"
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_layer_probes.cmake)
set_tests_properties(layer_arrows PROPERTIES TIMEOUT 600)

# The programs a user runs load the plug-in untouched: they link the host simulation
# (hostsim) and never the test instrumentation (testhost). The link graph is read from CMake
# itself: when the whole project is configured, every target's LINK_LIBRARIES is written to a
# file at generation time, and the check follows it from each program.
set(_user_programs tamrel_runner tamrel_smoke tamrel_bench editor_pictures)
if(TARGET ChromiumWebView2Loader)
  list(APPEND _user_programs chromium_benchmark)
endif()
set(_link_graph ${CMAKE_BINARY_DIR}/link_graph.txt)
function(_tamrel_targets_below directory out)
  get_property(_targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirectories})
    _tamrel_targets_below(${_sub} _below)
    list(APPEND _targets ${_below})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()
function(_tamrel_write_link_graph)
  _tamrel_targets_below(${CMAKE_SOURCE_DIR} _all)
  set(_content "")
  foreach(_target ${_all})
    get_target_property(_type ${_target} TYPE)
    if(_type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      string(APPEND _content "${_target}|$<TARGET_PROPERTY:${_target},LINK_LIBRARIES>\n")
    endif()
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/link_graph.txt CONTENT "${_content}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tamrel_write_link_graph)

add_test(NAME user_programs_links
         COMMAND ${CMAKE_COMMAND} -DGRAPH=${_link_graph} "-DPROGRAMS=${_user_programs}"
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_program_links.cmake)
