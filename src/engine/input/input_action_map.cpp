/*
 * Drives a set of actions from the engine's input through a single listener, whose presence is
 * also the enabled state. Enable snapshots the actions before subscribing, so the first event is
 * compared with current state. Events then go to the actions in definition order, filtered by the
 * binding mask, which can be set only while disabled.
 */
#include "engine/input/input_action_map.h"

#include <stdexcept>
#include <utility>

#include <fmt/core.h>

namespace engine {

InputActionMap::InputActionMap(Input& input, InputActionMapDef def)
    : input(input), name(std::move(def.name)), schemes(std::move(def.controlSchemes)) {
  for (InputActionDef& action : def.actions) {
    // Runs before the action is moved into its InputAction, while its name can still be compared
    // and reported.
    for (const auto& known : actions) {
      if (known->Name() == action.name) {
        throw std::invalid_argument(
            fmt::format("InputActionMap {}: two actions named {}", name, action.name));
      }
    }
    actions.push_back(std::make_unique<InputAction>(std::move(action)));
    actions.back()->maxTapDuration = def.maxTapDuration;
  }
}

InputActionMap::~InputActionMap() {
  // The listener captures this, so it must not outlive the map. Unlike Disable, this reports no
  // cancels.
  if (listener) input.RemoveListener(*listener);
}

InputAction& InputActionMap::FindAction(std::string_view actionName) {
  for (const auto& action : actions) {
    if (action->Name() == actionName) return *action;
  }
  throw std::out_of_range(fmt::format("InputActionMap {}: no action {}", name, actionName));
}

void InputActionMap::Enable() {
  if (IsEnabled()) return;
  for (const auto& action : actions)
    action->Snapshot(input);
  listener = input.AddListener([this](const InputEvent& event) { OnEvent(event); });
}

void InputActionMap::Disable() {
  if (!IsEnabled()) return;
  // The listener is cleared before the cancels fire, so their callbacks see a disabled map and a
  // nested Disable returns at once.
  input.RemoveListener(*std::exchange(listener, std::nullopt));
  for (const auto& action : actions)
    action->CancelAll(input.FrameTime(), Mask());
}

void InputActionMap::SetBindingMask(std::optional<std::string> group) {
  if (IsEnabled()) {
    throw std::logic_error(
        fmt::format("InputActionMap {}: set the binding mask while disabled", name));
  }
  bindingMask = std::move(group);
}

void InputActionMap::OnEvent(const InputEvent& event) {
  for (const auto& action : actions) {
    // A callback may have disabled the map.
    if (!IsEnabled()) return;
    action->Apply(event, input, Mask());
  }
}

}  // namespace engine
