#pragma once

// Easing curves: progress in [0, 1] in, eased progress out (0 at 0 and 1 at 1 for every curve but
// an even-count Flash, which returns to the start). The Penner families in their In, Out and
// InOut forms, Linear, and the Flash forms. Settings and templates name an ease by its
// enumerator ("OutBack").

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/scene/field_visitor.h"

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  // The value swings between start and end `overshootOrAmplitude` times (rounded, at least 1):
  // an odd count ends at the end, an even one back at the start. Each swing is straight (Flash),
  // eased in, out or both. `period` in [-1, 1] weakens the swings over time (above 0) or
  // strengthens them (below 0).
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// What a tween eases with unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Back: the overshoot (1.70158 gives 10 %). Elastic: the amplitude (below 1 counts as 1) and the
// period as a fraction of the duration. Flash: the swing count and the decay.
struct EaseParameters {
  float overshootOrAmplitude = 0.0f;
  float period = 0.0f;
};

// The standard values: overshoot 1.70158; amplitude 1 with period 0.3 (0.45 for InOutElastic);
// three flashes with no decay.
[[nodiscard]] EaseParameters DefaultEaseParameters(Ease ease);

[[nodiscard]] float EaseValue(Ease ease, float progress);
[[nodiscard]] float EaseValue(Ease ease, float progress, const EaseParameters& parameters);

[[nodiscard]] std::string_view EaseName(Ease ease);
// Throws TweenError ("Ease: unknown ease name \"<name>\"").
[[nodiscard]] Ease EaseFromName(std::string_view name);

template <>
struct EnumNameTable<Ease> {
  static constexpr std::array<EnumName, 35> kNames = {{
      {"Linear", 0},        {"InSine", 1},     {"OutSine", 2},      {"InOutSine", 3},
      {"InQuad", 4},        {"OutQuad", 5},    {"InOutQuad", 6},    {"InCubic", 7},
      {"OutCubic", 8},      {"InOutCubic", 9}, {"InQuart", 10},     {"OutQuart", 11},
      {"InOutQuart", 12},   {"InQuint", 13},   {"OutQuint", 14},    {"InOutQuint", 15},
      {"InExpo", 16},       {"OutExpo", 17},   {"InOutExpo", 18},   {"InCirc", 19},
      {"OutCirc", 20},      {"InOutCirc", 21}, {"InElastic", 22},   {"OutElastic", 23},
      {"InOutElastic", 24}, {"InBack", 25},    {"OutBack", 26},     {"InOutBack", 27},
      {"InBounce", 28},     {"OutBounce", 29}, {"InOutBounce", 30}, {"Flash", 31},
      {"InFlash", 32},      {"OutFlash", 33},  {"InOutFlash", 34},
  }};
};

}  // namespace engine
