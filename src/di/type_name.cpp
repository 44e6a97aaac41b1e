/*
 * Turns a run-time type's mangled name into readable text, or returns it mangled when that fails.
 */
#include "di/type_name.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace corvane {

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence free.
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  if (status != 0 || demangled == nullptr) return type.name();
  return demangled.get();
}

}  // namespace corvane
