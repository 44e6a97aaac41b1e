#pragma once

#include <stdexcept>
#include <string>

namespace corvane {

// A binding that cannot be made: the type and key are bound already, or the target is unusable.
class BindingError final : public std::runtime_error {
 public:
  explicit BindingError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace corvane
