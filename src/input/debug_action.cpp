/*
 * Decides from one frame's input whether a debug action fires: a fresh press is the trigger, and
 * held keys are the condition.
 */
#include "input/debug_action.h"

#include <algorithm>

namespace twindle {

namespace {

using engine::Key;
using engine::MouseButton;

bool EitherHeld(const engine::Input& input, Key left, Key right) {
  return input.IsKeyHeld(left) || input.IsKeyHeld(right);
}

}  // namespace

bool KeyboardAction::IsTriggered(const engine::Input& input) const {
  // Inside the class, Key names the method: the enumeration needs its namespace.
  return EitherHeld(input, engine::Key::LeftAlt, engine::Key::RightAlt) &&
         EitherHeld(input, engine::Key::LeftCtrl, engine::Key::RightCtrl) &&
         input.KeyWentDown(Key());
}

bool MouseClickAction::IsTriggered(const engine::Input& input) const {
  const bool clicked = input.MouseButtonWentDown(MouseButton::Left) ||
                       input.MouseButtonWentDown(MouseButton::Right) ||
                       input.MouseButtonWentDown(MouseButton::Middle);
  if (!clicked) return false;
  const std::vector<Key> keys = Keys();
  // An empty list passes, so an action that names no keys fires on a bare click.
  return std::all_of(keys.begin(), keys.end(), [&input](Key key) { return input.IsKeyHeld(key); });
}

bool LeftMouseClickAction::IsTriggered(const engine::Input& input) const {
  // The base check accepts any of three buttons, so once the left one has gone down, only the held
  // keys are left to decide.
  return input.MouseButtonWentDown(MouseButton::Left) && MouseClickAction::IsTriggered(input);
}

}  // namespace twindle
