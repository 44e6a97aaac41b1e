#pragma once

// The whole-figure template of a grid: two halves ("Left", "Right"), each a Figure with its
// cubes under a "Cubes" root. Every cube stands on the "Figure" layer with a box collider, a
// kinematic rigid body without gravity, a trail tinted like the cube and its fade-out (id "1").
// The figure's origin is the middle of its bottom edge; a half's cubes root stands at the middle
// of its cubes in x and z and half a unit above the figure's base, so that placing the halves by
// their roots half a unit above the ground stands them on it, keeps them apart, and joining them
// at one point makes the whole figure again.

#include <nlohmann/json.hpp>

#include "game/gathered_figure_generation_data.h"

namespace twindle {

[[nodiscard]] nlohmann::ordered_json MakeFigureTemplate(const GatheredFigureGenerationData& data);

// An emoji model: its cubes under the root, lit like the figures, with nothing else on them.
[[nodiscard]] nlohmann::ordered_json MakeEmojiTemplate(const GatheredFigureGenerationData& data);

}  // namespace twindle
