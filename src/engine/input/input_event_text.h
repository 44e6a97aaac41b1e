#pragma once

// The text form of an input event, one line without its newline, as input logs store it:
//   pointer mouse down 270 480 0 left      (kind, phase, x, y, finger, button)
//   key LeftCtrl down
//   focus lost
// Numbers are written so that reading them back gives the same bits.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/input/input_event.h"

namespace engine {

// The text is no input event; the message says why.
class InputEventTextError final : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

[[nodiscard]] std::string FormatInputEvent(const InputEvent& event);
// Fields are separated by spaces or tabs. Throws InputEventTextError.
[[nodiscard]] InputEvent ParseInputEvent(std::string_view text);

}  // namespace engine
