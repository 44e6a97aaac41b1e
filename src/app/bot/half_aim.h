#pragma once

// Where a player taps to pick a half: on the screen point of its cube nearest to the cubes root.
// The root stands at the centre of the cubes, which for a jagged half may fall between them, so
// a tap there could miss the half; a cube's own centre is always on it.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/loop/screen.h"
#include "engine/render/camera.h"
#include "game/figure.h"

namespace twindle {

// Screen pixels; none when the point is off the screen or behind the camera, or the half shows
// nothing to tap.
[[nodiscard]] std::optional<glm::vec2> HalfTapPoint(const Figure& half,
                                                    const engine::Camera& camera,
                                                    const engine::Screen& screen);

}  // namespace twindle
