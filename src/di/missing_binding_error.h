#pragma once

#include <stdexcept>
#include <string>

namespace corvane {

// "No binding for <type> named \"<key>\" (needed by <type>)".
class MissingBindingError final : public std::runtime_error {
 public:
  explicit MissingBindingError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace corvane
