# The arrows between the plug-in's layers hold: for every layer, a source compiled with that
# layer's include path fails on an include of each layer it must not see (above or beside),
# because the header cannot be found there. Each probe is a target outside the normal build.
# The layers and what each may see come from CMake's own graph: the layers as cmake/layers.cmake
# made them, and every layer a layer's library reaches through its links.
get_property(_order GLOBAL PROPERTY TAMREL_LAYERS)
function(_tamrel_layers_reached layer out)
  set(_seen)
  set(_todo tamrel_${layer})
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_links ${_t} LINK_LIBRARIES)
    if(_links)
      list(APPEND _todo ${_links})
    endif()
  endwhile()
  set(_layers)
  foreach(_other ${_order})
    if(NOT _other STREQUAL layer AND tamrel_${_other} IN_LIST _seen)
      list(APPEND _layers ${_other})
    endif()
  endforeach()
  set(${out} ${_layers} PARENT_SCOPE)
endfunction()
foreach(_layer ${_order})
  _tamrel_layers_reached(${_layer} _sees_${_layer})
  message(VERBOSE "layer ${_layer} sees: ${_sees_${_layer}}")
endforeach()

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

# The rooms of the project and their arrows, read from CMake's link graph: when the whole
# project is configured, every target's links (LINK_LIBRARIES, or INTERFACE_LINK_LIBRARIES of an
# interface library), its type and its folder are written to a file at generation time, and the
# check follows the links from each target: nothing under tools/ links anything under tests/ (the
# harness above all); the engines (engines/) link nothing of the plug-in's layers, the host
# simulation, the tools or the tests; the host simulation links none of them either; and every
# program under tools/ either loads the plug-in untouched through the host simulation or reads
# the action table in its own process.
get_property(_layers GLOBAL PROPERTY TAMREL_LAYERS)
list(TRANSFORM _layers PREPEND tamrel_)
list(APPEND _layers tamrel_core zkTamrelDesk)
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
    get_target_property(_dir ${_target} SOURCE_DIR)
    file(RELATIVE_PATH _dir ${CMAKE_SOURCE_DIR} ${_dir})
    if(_type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      string(APPEND _content "${_target}|${_type}|${_dir}|$<TARGET_PROPERTY:${_target},LINK_LIBRARIES>\n")
    elseif(_type STREQUAL "INTERFACE_LIBRARY")
      string(APPEND _content "${_target}|${_type}|${_dir}|$<TARGET_PROPERTY:${_target},INTERFACE_LINK_LIBRARIES>\n")
    endif()
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/link_graph.txt CONTENT "${_content}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tamrel_write_link_graph)

add_test(NAME user_programs_links
         COMMAND ${CMAKE_COMMAND} -DGRAPH=${_link_graph} "-DLAYERS=${_layers}"
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_program_links.cmake)
