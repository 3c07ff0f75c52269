# The set-up scripts' own logic, with stand-ins for the tools they call.
add_test(NAME setup_node COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/setup/node_setup_test.sh)
set_tests_properties(setup_node PROPERTIES TIMEOUT 120)

# Installing is a step of its own: setup.sh does nothing when all is there, configure.sh never installs.
add_test(NAME setup_once COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/setup/setup_once_test.sh)
set_tests_properties(setup_once PROPERTIES TIMEOUT 120)

# CMakePresets.json: read by cmake, cmake --build and ctest; the test and release configurations.
add_test(NAME setup_presets
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/setup/presets_test.sh ${CMAKE_COMMAND} ${CMAKE_CTEST_COMMAND}
                 ${TAMREL_NODE} ${CMAKE_BINARY_DIR}/setup-presets)
set_tests_properties(setup_presets PROPERTIES TIMEOUT 180)

# No script decides with `grep -q` at the end of a pipe under pipefail.
add_test(NAME setup_pipe_grep COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/setup/pipe_grep_test.sh)
set_tests_properties(setup_pipe_grep PROPERTIES TIMEOUT 60)

# Configuring without what the Chromium engine needs fails and names the package.
add_test(NAME setup_engine_prerequisites
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/setup/engine_prerequisites_test.sh ${CMAKE_COMMAND}
                 ${CMAKE_TOOLCHAIN_FILE} ${TAMREL_NODE} ${CMAKE_BINARY_DIR}/setup-engine-prerequisites)
set_tests_properties(setup_engine_prerequisites PROPERTIES TIMEOUT 120)

# The last step of scripts/build.sh: the example publication on the Chromium engine, with pictures.
add_test(NAME setup_example_run
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/setup/example_run_test.sh $<TARGET_FILE:tamrel_runner>
                 ${TAMREL_BIN_DIR}/runner-release/chromium $<TARGET_FILE:ChromiumWebView2Loader>
                 ${CMAKE_BINARY_DIR}/setup-example-run)
# The check that no Chromium outlives its tests runs after this run too.
set_tests_properties(setup_example_run PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED tamrel_chromium_processes
                                                  RESOURCE_LOCK prefix_browser_data)

# The zip an author downloads: its listing, the guide as one complete HTML file, the licences.
add_test(NAME setup_release_zip
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/setup/release_zip_test.sh $<TARGET_FILE:zkTamrelDesk> ${PROJECT_VERSION}
                 ${TAMREL_NODE} ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}/setup-release-zip)
set_tests_properties(setup_release_zip PROPERTIES TIMEOUT 300)
