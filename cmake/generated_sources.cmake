# The page scripts live once, as plain .js files under src/browser/scripts; the plug-in
# embeds their text (cmake/page_script_text.cmake) as raw string literals.
include(${CMAKE_CURRENT_LIST_DIR}/page_script_text.cmake)
set(_scripts_dir ${CMAKE_SOURCE_DIR}/src/browser/scripts)
set(_out ${CMAKE_BINARY_DIR}/generated/page_scripts.inc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_scripts_dir}/bridge.js ${_scripts_dir}/console_capture.js)
tamrel_read_page_script(${_scripts_dir}/bridge.js TAMREL_BRIDGE_JS)
tamrel_read_page_script(${_scripts_dir}/console_capture.js TAMREL_CONSOLE_JS)
set(_d ${TAMREL_PAGE_SCRIPT_DELIMITER})
# Written only when the text changes (file(CONFIGURE)), so a reconfigure rebuilds nothing.
file(CONFIGURE OUTPUT ${_out} CONTENT
"// Generated from src/browser/scripts at configure time.
static const wchar_t kBridgeScript[] = LR\"${_d}(\${TAMREL_BRIDGE_JS})${_d}\";
static const wchar_t kConsoleCaptureScript[] = LR\"${_d}(\${TAMREL_CONSOLE_JS})${_d}\";
")
target_include_directories(tamrel_browser PRIVATE ${CMAKE_BINARY_DIR}/generated)
