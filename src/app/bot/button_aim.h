#pragma once

// Where a player presses a button: the centre of its rectangle on the screen. The rectangle is
// worked out the way its canvas lays it out for a press, without touching the layout the canvas
// keeps, so that looking at a button changes nothing a replay without the bot would not see.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/loop/screen.h"
#include "engine/render/screen_rect.h"
#include "engine/ui/button.h"

namespace twindle {

// Screen pixels; none when the button is not laid out (inactive, under no enabled canvas, or on
// a branch without enabled rectangles).
[[nodiscard]] std::optional<engine::ScreenRect> ButtonScreenRect(const engine::ui::Button& button,
                                                                 const engine::Screen& screen);
[[nodiscard]] std::optional<glm::vec2> ButtonTapPoint(const engine::ui::Button& button,
                                                      const engine::Screen& screen);

}  // namespace twindle
