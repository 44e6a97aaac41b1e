#pragma once

#include <string_view>

namespace corvane {

// What a window that takes arguments is opened with.
class IWindowOptions {
 public:
  virtual ~IWindowOptions() = default;
  // The option class's own name, for log lines.
  [[nodiscard]] virtual std::string_view ClassName() const = 0;
};

}  // namespace corvane
