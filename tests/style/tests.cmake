# Every C++ file of the project in the style of .clang-format.
add_test(NAME code_format COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-format.sh)
set_tests_properties(code_format PROPERTIES TIMEOUT 120)
# Every identifier of the code the build compiles in the style of .clang-tidy (CONTRIBUTING.md); it
# reads the build's compile_commands.json. Its own test: on a file of misnamed identifiers it names
# exactly those.
add_test(NAME code_names COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-names.sh)
set_tests_properties(code_names PROPERTIES TIMEOUT 1500 ENVIRONMENT "BUILD_DIR=${CMAKE_BINARY_DIR}")
add_test(NAME code_names_catch_misnamed
         COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-names.sh --expect ${CMAKE_CURRENT_LIST_DIR}/misnamed_names.cpp)
set_tests_properties(code_names_catch_misnamed PROPERTIES TIMEOUT 120 ENVIRONMENT "BUILD_DIR=${CMAKE_BINARY_DIR}")
