/*
 * Builds the gameplay action map from a definition held in code and routes its three actions to
 * one receiver. InputActions creates the map first, then GameplayActions looks its actions up by
 * name, so the names in the constructor and in the definition must agree. Setting a receiver
 * stores a callback id for each action and phase, and those ids are what later detaches it.
 */
#include "input/input_actions.h"

#include <stdexcept>

#include <fmt/core.h>

namespace twindle {

namespace {

using engine::InputActionKind;
using engine::InputDeviceKind;
using engine::InputInteraction;

}  // namespace

GameplayActions::GameplayActions(engine::InputActionMap& map)
    : map(map),
      pointerMove(map.FindAction("PointerMove")),
      tap(map.FindAction("Tap")),
      hold(map.FindAction("Hold")) {}

// InputActions declares its map before this wrapper and so destroys it afterwards, which means the
// actions still exist while their callbacks are removed here.
GameplayActions::~GameplayActions() {
  RemoveCallbacks();
}

void GameplayActions::SetCallbacks(IGameplayActions* receiver) {
  // Removal comes before the null check, so null detaches the old receiver, and passing the same
  // receiver twice does not deliver its events twice.
  RemoveCallbacks();
  if (receiver == nullptr) return;
  const auto every = [this](engine::InputAction& action, auto method, IGameplayActions* target) {
    // Target and method are captured by value because the callbacks outlive this call. The
    // receiver is held as a plain pointer and is not owned.
    const auto call = [target, method](const engine::InputActionContext& context) {
      (target->*method)(context);
    };
    callbacks.emplace_back(&action, action.OnStarted(call));
    callbacks.emplace_back(&action, action.OnPerformed(call));
    callbacks.emplace_back(&action, action.OnCancelled(call));
  };
  // Three phases for each of three actions leave nine entries in the list.
  every(pointerMove, &IGameplayActions::OnPointerMove, receiver);
  every(tap, &IGameplayActions::OnTap, receiver);
  every(hold, &IGameplayActions::OnHold, receiver);
}

void GameplayActions::RemoveCallbacks() {
  for (const auto& [action, id] : callbacks)
    action->RemoveCallback(id);
  callbacks.clear();
}

InputActions::InputActions(engine::Input& input) : map(input, Definition()) {}

// Each scheme's name is also its binding group, so the groups listed on a binding tie it to its
// schemes. Tap needs two bindings because its interaction differs by device, while the other two
// actions share one pointer binding across both schemes.
engine::InputActionMapDef InputActions::Definition() {
  const std::string kTouchscreen(kTouchscreenScheme);
  const std::string kKeyboardMouse(kKeyboardMouseScheme);
  return {
      .name = std::string(kMapName),
      .actions =
          {
              {.name = "PointerMove",
               .kind = InputActionKind::Value,
               .bindings = {{.path = "<Pointer>/position",
                             .groups = {kTouchscreen, kKeyboardMouse}}}},
              {.name = "Tap",
               .kind = InputActionKind::Button,
               .bindings = {{.path = "<Touchscreen>/press",
                             .interaction = InputInteraction::Tap,
                             .groups = {kTouchscreen}},
                            {.path = "<Mouse>/leftButton",
                             .interaction = InputInteraction::Press,
                             .groups = {kKeyboardMouse}}}},
              {.name = "Hold",
               .kind = InputActionKind::Button,
               .bindings = {{.path = "<Pointer>/press",
                             .interaction = InputInteraction::Press,
                             .groups = {kTouchscreen, kKeyboardMouse}}}},
          },
      .controlSchemes =
          {
              {.name = kTouchscreen,
               .bindingGroup = kTouchscreen,
               .requiredDevices = {InputDeviceKind::Touchscreen}},
              {.name = kKeyboardMouse,
               .bindingGroup = kKeyboardMouse,
               .requiredDevices = {InputDeviceKind::Keyboard, InputDeviceKind::Mouse}},
          },
  };
}

const engine::InputControlScheme& InputActions::TouchscreenScheme() const {
  return Scheme(kTouchscreenScheme, touchscreenIndex);
}

const engine::InputControlScheme& InputActions::KeyboardMouseScheme() const {
  return Scheme(kKeyboardMouseScheme, keyboardMouseIndex);
}

const engine::InputControlScheme& InputActions::Scheme(std::string_view name,
                                                       std::optional<std::size_t>& index) const {
  const std::vector<engine::InputControlScheme>& schemes = map.ControlSchemes();
  // The search runs until it first succeeds, and the position is then kept. A name that is not
  // found leaves the index empty, so the next call searches and throws again.
  if (!index) {
    for (std::size_t candidate = 0; candidate < schemes.size(); ++candidate) {
      if (schemes[candidate].name == name) index = candidate;
    }
  }
  if (!index) throw std::out_of_range(fmt::format("InputActions: no control scheme {}", name));
  return schemes[*index];
}

}  // namespace twindle
