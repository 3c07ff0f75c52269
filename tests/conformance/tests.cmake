# The Chromium engine's conformance suite: a WebView2 client that drives the engine's
# WebView2Loader.dll directly (no plug-in) and asserts what Microsoft documents, one row per
# documented statement.
file(GLOB _conformance_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(conformance_tests ${_conformance_sources})
target_link_libraries(conformance_tests PRIVATE testenv tamrel_core GTest::gtest ole32 user32)
target_link_options(conformance_tests PRIVATE -municode)
tamrel_test_headers(conformance_tests)
add_dependencies(conformance_tests ChromiumWebView2Loader)
add_test(NAME conformance_tests COMMAND conformance_tests --gtest_color=no)
set_tests_properties(conformance_tests PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED tamrel_chromium_processes)
