#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

// UB is a finding, not a warning to scroll past.
extern "C" const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}

namespace fuzz {

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzz
