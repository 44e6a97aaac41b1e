# Faster rebuilds and links when the tools are present; never required.
find_program(TWINDLE_CCACHE ccache)
if(TWINDLE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${TWINDLE_CCACHE}")
endif()

find_program(TWINDLE_MOLD mold)
if(TWINDLE_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Each segment on its own pages: mold 1.10 can otherwise start the read-only-after-relocation
  # range at a thread-local section in an unmapped page, and the loader refuses the program
  # ("cannot apply additional memory protection after relocation").
  add_link_options(-fuse-ld=mold -Wl,-z,separate-loadable-segments)
endif()

# Determinism: the same seed must give the same game on every machine.
if(CMAKE_CXX_FLAGS MATCHES "-march=native|-ffast-math")
  message(FATAL_ERROR "Twindle must not be built with -march=native or -ffast-math")
endif()
