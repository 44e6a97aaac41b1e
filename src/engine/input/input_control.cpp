/*
 * Resolves a binding path once into a tag plus a button or key, so later reads switch on the tag
 * instead of comparing strings. ReadButton and ReadVector accept a control of either kind and give
 * false or (0, 0) where it does not fit, so a caller may read both without asking for the kind.
 */
#include "engine/input/input_control.h"

#include <optional>
#include <stdexcept>

#include <fmt/core.h>

namespace engine {

namespace {

constexpr std::string_view kKeyboardPrefix = "<Keyboard>/";

}  // namespace

InputControl InputControl::FromPath(std::string_view path) {
  const std::string text(path);
  if (path == "<Pointer>/position") return {text, Which::PointerPosition};
  if (path == "<Pointer>/press") return {text, Which::PointerPress};
  if (path == "<Touchscreen>/press") return {text, Which::TouchPress};
  // The constructor leaves the button at None, so it is filled in afterwards.
  const auto mouse = [&text](engine::MouseButton pressed) {
    InputControl control(text, Which::MouseButtonPress);
    control.button = pressed;
    return control;
  };
  if (path == "<Mouse>/leftButton") return mouse(MouseButton::Left);
  if (path == "<Mouse>/rightButton") return mouse(MouseButton::Right);
  if (path == "<Mouse>/middleButton") return mouse(MouseButton::Middle);
  if (path.starts_with(kKeyboardPrefix)) {
    // Names match exactly, case included: "<Keyboard>/LeftCtrl" looks up "LeftCtrl". A misspelt
    // name, or "Unknown", yields no key and falls through to the throw.
    if (const std::optional<Key> key = KeyFromName(path.substr(kKeyboardPrefix.size()))) {
      InputControl control(text, Which::KeyPress);
      control.key = *key;
      return control;
    }
  }
  throw std::invalid_argument(fmt::format("InputControl: unknown control path \"{}\"", path));
}

InputControlKind InputControl::Kind() const {
  return which == Which::PointerPosition ? InputControlKind::Vector : InputControlKind::Button;
}

bool InputControl::ReadButton(const Input& input) const {
  // Without a default case, compilers can warn when a new Which value is not handled here.
  switch (which) {
    case Which::PointerPress: return input.IsPointerHeld();
    case Which::TouchPress: return input.IsPrimaryTouchHeld();
    case Which::MouseButtonPress: return input.IsMouseButtonHeld(button);
    case Which::KeyPress: return input.IsKeyHeld(key);
    case Which::PointerPosition: return false;
  }
  return false;
}

glm::vec2 InputControl::ReadVector(const Input& input) const {
  return which == Which::PointerPosition ? input.PointerPosition() : glm::vec2(0.0f);
}

bool InputControl::IsMove(const InputEvent& event) {
  const auto* pointer = std::get_if<PointerEvent>(&event);
  return pointer != nullptr && pointer->phase == PointerPhase::Move;
}

}  // namespace engine
