#pragma once

// A way of playing: the binding group it selects and the devices it needs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {

enum class InputDeviceKind : std::uint8_t { Keyboard, Mouse, Touchscreen };

struct InputControlScheme {
  std::string name;
  std::string bindingGroup;
  std::vector<InputDeviceKind> requiredDevices;

  // Every device it needs has sent something.
  [[nodiscard]] bool IsSupportedBy(const Input& input) const;
};

}  // namespace engine
