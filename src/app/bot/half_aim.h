#pragma once

// Where a player taps to pick a half: on the screen point of its cube nearest to the cubes root
// that the half itself shows there. The root stands at the centre of the cubes, which for a
// jagged half may fall between them; and a loose cube of a burst pair, or a half in front, may
// cover a cube, so each candidate is checked with a ray as the tap's own would be cast.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/loop/screen.h"
#include "engine/render/camera.h"
#include "game/figure.h"

namespace twindle {

// Screen pixels; none when no cube of the half is on the screen and uncovered.
[[nodiscard]] std::optional<glm::vec2> HalfTapPoint(const Figure& half,
                                                    const engine::Camera& camera,
                                                    const engine::Screen& screen);

}  // namespace twindle
