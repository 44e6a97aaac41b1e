#pragma once

// The button a player presses to move on from a window that waits for one: play on the home
// window, next on the completed window, retry on the failed window. Other windows (the one shown
// during a level) wait for nothing.

#include "engine/ui/button.h"
#include "ui/window.h"

namespace twindle {

// Null unless the window is open (its fade in over) and its button can take a press.
[[nodiscard]] engine::ui::Button* ButtonToMoveOn(const corvane::Window& window);

}  // namespace twindle
