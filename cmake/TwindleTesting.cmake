include(GoogleTest)

# Mesa's driver leaks at exit: tests that open an OpenGL context run with leak detection off.
# (The variable is read by AddressSanitizer builds only.)
set(TWINDLE_GL_ASAN_OPTIONS "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1")

# One test executable per module; tests are listed when ctest runs, not at build time.
#   GL         the tests open OpenGL contexts
#   OFFSCREEN  SDL's offscreen video driver: OpenGL without a display
#   XVFB       each test runs under its own virtual X server (xvfb-run), for real X input
function(twindle_add_tests name)
  cmake_parse_arguments(ARG "GL;OFFSCREEN;XVFB" "" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "twindle_add_tests(${name}): no test sources")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE twindle_test_support ${ARG_LIBRARIES} twindle_warnings)
  set(environment "TWINDLE_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets")
  if(ARG_GL OR ARG_OFFSCREEN OR ARG_XVFB)
    list(APPEND environment ${TWINDLE_GL_ASAN_OPTIONS})
  endif()
  if(ARG_OFFSCREEN)
    list(APPEND environment "SDL_VIDEODRIVER=offscreen" "SDL_AUDIODRIVER=dummy")
  endif()
  if(ARG_XVFB)
    list(APPEND environment "SDL_AUDIODRIVER=dummy")
  endif()
  # The test's ENVIRONMENT property keeps only the first of several variables when tests are
  # discovered at test time, so the variables go through `cmake -E env`, the one launcher that
  # discovery and every test share.
  set(launcher "${CMAKE_COMMAND};-E;env;${environment}")
  if(ARG_XVFB)
    find_program(XVFB_RUN xvfb-run REQUIRED)
    # Each test gets a fresh X server.
    list(APPEND launcher "${XVFB_RUN}" "-a" "-s" "-screen 0 1280x1024x24")
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
