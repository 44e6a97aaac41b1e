#pragma once

namespace corvane {

// Whether a window is open, for code that must wait while one is.
class IWindowsChecker {
 public:
  virtual ~IWindowsChecker() = default;
  [[nodiscard]] virtual bool IsAnyWindowsOpened() const = 0;
};

}  // namespace corvane
