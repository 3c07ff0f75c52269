# Checks of the built file itself, run on the build machine.
add_test(NAME plugin_binary COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_binary.sh $<TARGET_FILE:zkTamrelDesk>)

# The plug-in's raisers of the run-time's exceptions, linked into a test program of their own
# (every program that links them gets them in place of the run-time's).
add_executable(runtime_exceptions_tests ${CMAKE_CURRENT_LIST_DIR}/runtime/runtime_exceptions_test.cpp
               ${CMAKE_SOURCE_DIR}/src/plugin/runtime_exceptions.cpp ${CMAKE_SOURCE_DIR}/tests/harness/testhost/test_main.cpp)
target_link_libraries(runtime_exceptions_tests PRIVATE tamrel_support GTest::gtest)
add_test(NAME runtime_exceptions_tests COMMAND runtime_exceptions_tests --gtest_color=no)

# The plug-in's version resource, read back under Wine as Windows reads it for the file's properties.
add_executable(version_resource_tests ${CMAKE_CURRENT_LIST_DIR}/version/version_resource_test.cpp
               ${CMAKE_SOURCE_DIR}/tests/harness/testhost/test_main.cpp)
target_link_libraries(version_resource_tests PRIVATE GTest::gtest version)
target_compile_definitions(version_resource_tests PRIVATE TAMREL_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
                           TAMREL_VERSION_MINOR=${PROJECT_VERSION_MINOR} TAMREL_VERSION_PATCH=${PROJECT_VERSION_PATCH}
                           TAMREL_VERSION_TEXT="${PROJECT_VERSION}")
add_dependencies(version_resource_tests zkTamrelDesk)
add_test(NAME version_resource_tests COMMAND version_resource_tests --gtest_color=no)
