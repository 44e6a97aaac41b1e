/*
 * Decides whether a control scheme is usable from the devices that have sent input so far; a
 * scheme that requires no devices is supported at once.
 */
#include "engine/input/input_control_scheme.h"

#include <algorithm>

namespace engine {

bool InputControlScheme::IsSupportedBy(const Input& input) const {
  return std::all_of(requiredDevices.begin(), requiredDevices.end(),
                     [&input](InputDeviceKind device) {
                       switch (device) {
                         case InputDeviceKind::Keyboard: return input.HasSeenKeyboard();
                         case InputDeviceKind::Mouse: return input.HasSeenMouse();
                         case InputDeviceKind::Touchscreen: return input.HasSeenTouch();
                       }
                       // Reached only by a value outside the enumerators, which counts as a
                       // missing device.
                       return false;
                     });
}

}  // namespace engine
