#pragma once

#include <stdexcept>
#include <string>

namespace corvane {

// "Dependency cycle: <A> -> <B> -> <A>", each step the type requested.
class DependencyCycleError final : public std::runtime_error {
 public:
  explicit DependencyCycleError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace corvane
