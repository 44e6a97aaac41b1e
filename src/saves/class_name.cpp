/*
 * Makes run-time type names readable through the C++ ABI's demangler, falling back to the raw name
 * when it fails.
 */
#include "saves/class_name.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace corvane {

std::string ClassName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, so its buffer must be released with free, not delete.
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  if (status != 0 || demangled == nullptr) return type.name();
  return demangled.get();
}

std::string ShortClassName(const std::type_info& type) {
  const std::string name = ClassName(type);
  const std::size_t separator = name.rfind("::");
  return separator == std::string::npos ? name : name.substr(separator + 2);
}

}  // namespace corvane
