#pragma once

// The bot's debug query, used by --autoplay only: which whole figure a half was cut from. A
// player tells partners by their look; the bot asks the scene instead, the same way the match
// rule decides (the nearest GatheredFigure above the half), so that it never mistakes two copies
// of one figure for each other.

#include <span>

#include "engine/scene/ref.h"
#include "game/figure.h"
#include "game/gathered_figure.h"

namespace twindle {

// The nearest GatheredFigure on the half's object or above it; null when there is none.
[[nodiscard]] const GatheredFigure* WholeFigureOf(const Figure& half);

// The first live half of `candidates` cut from the same whole figure as `half` (never `half`
// itself); null when there is none.
[[nodiscard]] Figure* FindPartner(const Figure& half,
                                  std::span<const engine::Ref<Figure>> candidates);

}  // namespace twindle
