#pragma once

// Which halves the bot taps next, among those a player could tap now: a free left half and the
// right half to tap after it.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/loop/screen.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/scene/ref.h"
#include "game/figure.h"
#include "game/twindle_level.h"

namespace twindle {

struct HalfTap {
  engine::Ref<Figure> half;
  // Screen pixels.
  glm::vec2 point{0.0f};
};

struct PairChoice {
  HalfTap first;
  // The first half's partner.
  HalfTap partner;
  // The first half is up already (a tap meant for its partner went astray): tap the partner only.
  bool firstIsUp = false;
};

// Neither taken by a match nor lifted.
[[nodiscard]] bool IsFree(const Figure& half);

// The first free left half on the screen whose partner is free and on the screen too; none when
// no pair can be picked now.
[[nodiscard]] std::optional<PairChoice> ChoosePair(const TwindleLevel& level,
                                                   const engine::Camera& camera,
                                                   const engine::Screen& screen);

// A free right half on the screen that is not `partner`, drawn from `random`; none when there is
// no such half.
[[nodiscard]] std::optional<HalfTap> ChooseWrongHalf(const TwindleLevel& level,
                                                     const Figure& partner,
                                                     const engine::Camera& camera,
                                                     const engine::Screen& screen,
                                                     engine::RandomStream& random);

// Where to tap a half now; none when it is gone, taken by a match or off the screen.
[[nodiscard]] std::optional<glm::vec2> TapPointOfUntaken(const engine::Ref<Figure>& half,
                                                         const engine::Camera& camera,
                                                         const engine::Screen& screen);

}  // namespace twindle
