#pragma once

#include <stdexcept>
#include <string>

namespace corvane {

// No window template at the path a window class loads from, or one without a window of that class.
class WindowNotFoundException final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace corvane
