#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Keys by their position on a US layout, whatever the user's layout prints on them.
enum class Key : std::uint8_t {
  Unknown,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Space,
  Enter,
  Escape,
  Backspace,
  Tab,
  Delete,
  Backquote,
  Minus,
  Equals,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count,
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// "A", "Digit1", "LeftCtrl"; "Unknown" for anything else.
[[nodiscard]] std::string_view KeyName(Key key);
// The key KeyName gives this name; none for "Unknown" or any other text.
[[nodiscard]] std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
