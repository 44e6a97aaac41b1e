#pragma once

// What the input layer receives, from the window's event pump or from tests and bots: both go
// through Input::Push, so synthetic input takes exactly the path real input takes.

#include <cstdint>
#include <variant>

#include <glm/vec2.hpp>

#include "engine/input/key.h"

namespace engine {

enum class PointerKind : std::uint8_t { Mouse, Touch };
enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };
enum class MouseButton : std::uint8_t { None, Left, Right, Middle };

struct PointerEvent {
  PointerKind kind = PointerKind::Mouse;
  PointerPhase phase = PointerPhase::Move;
  // Screen pixels, origin at the bottom left.
  glm::vec2 position{0.0f};
  // The finger of a touch; 0 for the mouse.
  std::int64_t pointerId = 0;
  // Which mouse button went down or up; None for moves and touches.
  MouseButton button = MouseButton::None;
};

struct KeyEvent {
  Key key = Key::Unknown;
  bool pressed = false;
};

// Focus went away: every held key and button counts as released.
struct FocusLostEvent {};

using InputEvent = std::variant<PointerEvent, KeyEvent, FocusLostEvent>;

}  // namespace engine
