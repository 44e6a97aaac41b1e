# Every package here is installed by scripts/install-deps.sh.
find_package(Threads REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
# Debian's stb is a compiled library: its *_IMPLEMENTATION macros must not be defined here.
pkg_check_modules(stb REQUIRED IMPORTED_TARGET stb)
# Downloads (libcurl) and identifiers drawn from the system's secure generator (OpenSSL).
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
# The simulation behind engine/physics. Debian's BulletConfig.cmake is broken: pkg-config instead.
pkg_check_modules(bullet REQUIRED IMPORTED_TARGET bullet)
# The save file's BSON bytes, BSON UTC date-times included.
find_package(bson-1.0 CONFIG REQUIRED)

if(NOT TWINDLE_FUZZ)
  find_package(SDL2 CONFIG REQUIRED)
  find_package(SDL2_ttf CONFIG REQUIRED)
  find_package(SDL2_mixer CONFIG REQUIRED)
  pkg_check_modules(epoxy REQUIRED IMPORTED_TARGET epoxy)
endif()

if(NOT TWINDLE_FUZZ)
  if(TWINDLE_BUILD_TESTS)
    find_package(GTest CONFIG REQUIRED)
    # The loopback HTTP server of the download tests.
    pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
  endif()
  if(TWINDLE_BUILD_BENCHMARKS)
    find_package(benchmark CONFIG REQUIRED)
  endif()
endif()
