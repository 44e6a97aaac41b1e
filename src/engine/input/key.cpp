/*
 * Translates between keys and their names through one table indexed by the Key value. Binding
 * paths and input logs hold these names as text, so renaming one makes existing text unreadable.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {

namespace {

// The order must match enum Key: A is 1 and so is its index here. Too many names do not compile,
// but a missing one shifts those after it and leaves an empty name at the end.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Unknown",  "A",         "B",       "C",        "D",        "E",         "F",
    "G",        "H",         "I",       "J",        "K",        "L",         "M",
    "N",        "O",         "P",       "Q",        "R",        "S",         "T",
    "U",        "V",         "W",       "X",        "Y",        "Z",         "Digit0",
    "Digit1",   "Digit2",    "Digit3",  "Digit4",   "Digit5",   "Digit6",    "Digit7",
    "Digit8",   "Digit9",    "Space",   "Enter",    "Escape",   "Backspace", "Tab",
    "Delete",   "Backquote", "Minus",   "Equals",   "Left",     "Right",     "Up",
    "Down",     "Home",      "End",     "PageUp",   "PageDown", "LeftShift", "RightShift",
    "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "F1",       "F2",        "F3",
    "F4",       "F5",        "F6",      "F7",       "F8",       "F9",        "F10",
    "F11",      "F12",
};

}  // namespace

std::string_view KeyName(Key key) {
  const auto index = static_cast<std::size_t>(key);
  // Key::Count equals the table's size, so it is the first value to fall back to "Unknown".
  return index < kKeyNames.size() ? kKeyNames[index] : kKeyNames[0];
}

std::optional<Key> KeyFromName(std::string_view name) {
  // Starts at 1 so that "Unknown" is not found as a key.
  for (std::size_t index = 1; index < kKeyNames.size(); ++index) {
    if (kKeyNames[index] == name) return static_cast<Key>(index);
  }
  return std::nullopt;
}

}  // namespace engine
