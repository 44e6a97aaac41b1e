include(GoogleTest)

# One test executable per module; tests are listed when ctest runs, not at build time.
function(twindle_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE twindle_test_support ${ARG_LIBRARIES} twindle_warnings)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "TWINDLE_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets")
endfunction()
