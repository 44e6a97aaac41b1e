add_library(twindle_warnings INTERFACE)
# Fields and constructor parameters share names by convention, so only locals may not shadow.
target_compile_options(twindle_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
  -Wold-style-cast -Wcast-align -Wnull-dereference -Wimplicit-fallthrough
  # Definition structs are filled with designated initializers that leave defaults out.
  -Wno-missing-field-initializers)

if(TWINDLE_WARNINGS_AS_ERRORS)
  target_compile_options(twindle_warnings INTERFACE -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12's known false positives inside libstdc++.
    target_compile_options(twindle_warnings INTERFACE
      -Wno-error=restrict -Wno-error=array-bounds -Wno-error=stringop-overflow
      -Wno-error=maybe-uninitialized)
  endif()
endif()
