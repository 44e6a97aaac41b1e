add_library(twindle_warnings INTERFACE)
target_compile_options(twindle_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Wold-style-cast -Wcast-align -Wimplicit-fallthrough
  # Definition structs are filled with designated initializers that leave defaults out.
  -Wno-missing-field-initializers)

# Fields and constructor parameters share names by convention, so only locals may not shadow
# (clang's -Wshadow already leaves constructor parameters alone).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(twindle_warnings INTERFACE -Wshadow=local)
else()
  target_compile_options(twindle_warnings INTERFACE -Wshadow)
endif()

if(TWINDLE_WARNINGS_AS_ERRORS)
  target_compile_options(twindle_warnings INTERFACE -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12's known false positives inside libstdc++.
    target_compile_options(twindle_warnings INTERFACE
      -Wno-error=restrict -Wno-error=array-bounds -Wno-error=stringop-overflow
      -Wno-error=maybe-uninitialized)
  endif()
endif()
