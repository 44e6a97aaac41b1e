#pragma once

// One control of a device, named by a binding path ("<Pointer>/press", "<Mouse>/leftButton",
// "<Keyboard>/LeftCtrl") and read from the input state after each event.

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace engine {

enum class InputControlKind : std::uint8_t { Button, Vector };

class InputControl {
 public:
  // Known paths: "<Pointer>/position", "<Pointer>/press", "<Touchscreen>/press",
  // "<Mouse>/leftButton", "<Mouse>/rightButton", "<Mouse>/middleButton" and "<Keyboard>/" + a
  // key name. Throws std::invalid_argument for any other.
  [[nodiscard]] static InputControl FromPath(std::string_view path);

  [[nodiscard]] const std::string& Path() const { return path; }
  [[nodiscard]] InputControlKind Kind() const;

  [[nodiscard]] bool ReadButton(const Input& input) const;
  [[nodiscard]] glm::vec2 ReadVector(const Input& input) const;
  // A press or a release also puts the pointer where it happened; only moves count as moving.
  [[nodiscard]] static bool IsMove(const InputEvent& event);

 private:
  enum class Which : std::uint8_t {
    PointerPosition,
    PointerPress,
    TouchPress,
    MouseButtonPress,
    KeyPress,
  };

  InputControl(std::string path, Which which) : path(std::move(path)), which(which) {}

  std::string path;
  Which which;
  engine::MouseButton button = engine::MouseButton::None;
  Key key = Key::Unknown;
};

}  // namespace engine
