#pragma once

// A named set of actions over the engine's input. While enabled it listens to the input state:
// after each event has been taken in, every action (in definition order) looks at its bindings
// (in definition order) and reports what changed. Everything runs on the main thread, in the
// Input phase.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_action.h"
#include "engine/input/input_control_scheme.h"

namespace engine {

struct InputActionMapDef {
  // Engine-clock seconds from press to release that still make a tap.
  static constexpr double kDefaultMaxTapDuration = 0.2;

  std::string name;
  std::vector<InputActionDef> actions;
  std::vector<InputControlScheme> controlSchemes;
  double maxTapDuration = kDefaultMaxTapDuration;
};

class InputActionMap {
 public:
  // Disabled at first. Throws std::invalid_argument for a bad binding (see InputAction) or two
  // actions of one name.
  InputActionMap(Input& input, InputActionMapDef def);
  ~InputActionMap();
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  [[nodiscard]] const std::string& Name() const { return name; }
  // Throws std::out_of_range naming the map and the action.
  [[nodiscard]] InputAction& FindAction(std::string_view actionName);
  [[nodiscard]] const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions; }
  [[nodiscard]] const std::vector<InputControlScheme>& ControlSchemes() const { return schemes; }

  // Enabling takes the controls as they are; disabling cancels what is in progress.
  void Enable();
  void Disable();
  [[nodiscard]] bool IsEnabled() const { return listener.has_value(); }

  // Only bindings of this group act; none: all of them. Throws std::logic_error while enabled.
  void SetBindingMask(std::optional<std::string> group);
  [[nodiscard]] const std::optional<std::string>& BindingMask() const { return bindingMask; }

 private:
  void OnEvent(const InputEvent& event);
  [[nodiscard]] const std::string* Mask() const { return bindingMask ? &*bindingMask : nullptr; }

  Input& input;
  std::string name;
  std::vector<std::unique_ptr<InputAction>> actions;
  std::vector<InputControlScheme> schemes;
  std::optional<std::string> bindingMask;
  std::optional<InputListenerId> listener;
};

}  // namespace engine
