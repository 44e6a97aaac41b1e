/*
 * Computes eased progress as pure functions, with no state kept between calls. EaseValue is the
 * entry: it switches on the ease to a family helper, and its two-argument form first fills in
 * DefaultEaseParameters. Several Out and InOut forms are made from the In form by mirroring it and
 * by squeezing two halves together at t = 0.5, while the flash forms share one swing calculation.
 * EaseName and EaseFromName translate through the name table, whose order is checked at compile
 * time.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include <fmt/core.h>

#include "engine/tween/tween_error.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
// The InOut form of Back stretches its overshoot so that each half overshoots by 10 %.
constexpr float kInOutBackStretch = 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kInOutElasticPeriod = 0.45f;
constexpr float kFlashCount = 3.0f;

// Entry i must hold the value i, and the last entry must be InOutFlash, which stands here for the
// end of the enumeration. Only the values are compared; the spelling of the names is not checked.
constexpr bool NamesFollowTheEnumeration() {
  const auto& names = EnumNameTable<Ease>::kNames;
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (names[index].value != static_cast<std::int64_t>(index)) return false;
  }
  return names.back().value == static_cast<std::int64_t>(Ease::InOutFlash);
}
static_assert(NamesFollowTheEnumeration(), "EaseName indexes the name table by value");

// [SECTION] Penner's equations, with start 0, change 1 and duration 1

float InPower(float t, int power) {
  float value = 1.0f;
  for (int step = 0; step < power; ++step)
    value *= t;
  return value;
}
// Mirrors the In curve through its centre: for power 2 at t = 0.25 the result is 1 - 0.75 * 0.75 =
// 0.4375.
float OutPower(float t, int power) {
  return 1.0f - InPower(1.0f - t, power);
}
// Each half runs the In curve at double speed and half height, the second one mirrored, so both
// give 0.5 at the seam. For power 2 at t = 0.75 the result is 1 - 0.5 * 0.25 = 0.875.
float InOutPower(float t, int power) {
  if (t < 0.5f) return 0.5f * InPower(2.0f * t, power);
  return 1.0f - 0.5f * InPower(2.0f - 2.0f * t, power);
}

float InExpo(float t) {
  // The exponential never reaches 0: at t = 0 it would give 2^-10, about 0.001, and the curve
  // would start with a small jump. OutExpo has the same gap at its end.
  return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
}
float OutExpo(float t) {
  return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}
float InOutExpo(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // At t = 0.5 the exponent is 0 in both halves, so each gives 0.5 and the curve has no step
  // there.
  if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
  return 0.5f * (2.0f - std::exp2(-20.0f * t + 10.0f));
}

float InCirc(float t) {
  // The floor at 0 keeps the square root defined when t lies slightly outside [0, 1]; without it
  // the result would be NaN.
  return 1.0f - std::sqrt(std::max(1.0f - t * t, 0.0f));
}
float OutCirc(float t) {
  const float rest = t - 1.0f;
  return std::sqrt(std::max(1.0f - rest * rest, 0.0f));
}
float InOutCirc(float t) {
  if (t < 0.5f) return 0.5f * InCirc(2.0f * t);
  return 0.5f + 0.5f * OutCirc(2.0f * t - 1.0f);
}

// A cubic that dips below 0 before it rises to 1. With an overshoot of 1.70158 the lowest point is
// about -0.1, near t = 0.42; with 0 it is plain t cubed.
float InBack(float t, float overshoot) {
  return t * t * ((overshoot + 1.0f) * t - overshoot);
}
float OutBack(float t, float overshoot) {
  return 1.0f - InBack(1.0f - t, overshoot);
}
float InOutBack(float t, float overshoot) {
  // Each half is drawn at half height, which would halve the dip as well. The stretch makes up for
  // it: 1.70158 * 1.525 is about 2.595, whose dip of about -0.2 becomes -0.1 after halving.
  const float stretched = overshoot * kInOutBackStretch;
  if (t < 0.5f) return 0.5f * InBack(2.0f * t, stretched);
  return 0.5f + 0.5f * OutBack(2.0f * t - 1.0f, stretched);
}

struct Elastic {
  float amplitude;
  float period;
  float shift;  // where in its period the sine starts, so that the curve meets 1 at the end
};

// A period that is not positive selects the family's default. An amplitude below 1 becomes 1,
// since the arcsine of 1 / amplitude is undefined there. The shift makes amplitude * sin(-shift *
// 2 pi / period) equal -1: amplitude 1 gives a quarter of the period, amplitude 2 a twelfth.
Elastic ElasticOf(const EaseParameters& parameters, float defaultPeriod) {
  const float period = parameters.period > 0.0f ? parameters.period : defaultPeriod;
  if (parameters.overshootOrAmplitude < 1.0f) return {1.0f, period, period / 4.0f};
  const float amplitude = parameters.overshootOrAmplitude;
  return {amplitude, period, period / (2.0f * kPi) * std::asin(1.0f / amplitude)};
}

// The decaying sine of the elastic family at `t` (one period before the end at t = 0).
float ElasticWave(const Elastic& elastic, float t) {
  return elastic.amplitude * std::exp2(10.0f * t) *
         std::sin((t - elastic.shift) * (2.0f * kPi) / elastic.period);
}

float InElastic(float t, const EaseParameters& parameters) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // The wave gets t - 1, which runs from -1 to 0, so its swings grow towards the end. It reaches
  // -1 at 0, and the minus sign turns that into the final 1.
  return -ElasticWave(ElasticOf(parameters, kElasticPeriod), t - 1.0f);
}
float OutElastic(float t, const EaseParameters& parameters) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const Elastic elastic = ElasticOf(parameters, kElasticPeriod);
  // The wave with its decay reversed: the swings are largest at the start and die out around 1. At
  // t = 0 the product is -1, so the curve leaves from 0.
  return elastic.amplitude * std::exp2(-10.0f * t) *
             std::sin((t - elastic.shift) * (2.0f * kPi) / elastic.period) +
         1.0f;
}
float InOutElastic(float t, const EaseParameters& parameters) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const Elastic elastic = ElasticOf(parameters, kInOutElasticPeriod);
  // Runs from -1 to 1 with the seam at 0. The growing wave plays before it and the decaying one
  // after it, both at half height; each gives 0.5 at the seam.
  const float doubled = 2.0f * t - 1.0f;
  if (doubled < 0.0f) return -0.5f * ElasticWave(elastic, doubled);
  return 0.5f * elastic.amplitude * std::exp2(-10.0f * doubled) *
             std::sin((doubled - elastic.shift) * (2.0f * kPi) / elastic.period) +
         1.0f;
}

float OutBounce(float t) {
  constexpr float kScale = 7.5625f;
  constexpr float kSpan = 2.75f;
  if (t < 1.0f / kSpan) return kScale * t * t;
  if (t < 2.0f / kSpan) {
    const float local = t - 1.5f / kSpan;
    return kScale * local * local + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    const float local = t - 2.25f / kSpan;
    return kScale * local * local + 0.9375f;
  }
  const float local = t - 2.625f / kSpan;
  return kScale * local * local + 0.984375f;
}
float InBounce(float t) {
  return 1.0f - OutBounce(1.0f - t);
}
float InOutBounce(float t) {
  if (t < 0.5f) return 0.5f * InBounce(2.0f * t);
  return 0.5f + 0.5f * OutBounce(2.0f * t - 1.0f);
}

// [SECTION] Flash

enum class SwingShape { Straight, In, Out, InOut };

float Shaped(SwingShape shape, float t) {
  switch (shape) {
    case SwingShape::Straight: return t;
    case SwingShape::In: return InPower(t, 2);
    case SwingShape::Out: return OutPower(t, 2);
    case SwingShape::InOut: return InOutPower(t, 2);
  }
  return t;
}

// Swing k (from 0) ends at 1 when k is even and at 0 when it is odd, drawn towards the value the
// last swing ends at by the decay.
float SwingEnd(int swing, int count, float decay) {
  // The swing before the first one "ends" at the start value, which gives swing 0 its origin.
  if (swing < 0) return 0.0f;
  const float raw = swing % 2 == 0 ? 1.0f : 0.0f;
  const float last = (count - 1) % 2 == 0 ? 1.0f : 0.0f;
  // The share of the full swing that is left. With 3 swings and decay 1, swing 1 keeps 1 - 2/3 =
  // 1/3 and ends at 2/3 instead of 0; with decay -1 it keeps 2/3 and ends at 1/3. The last swing
  // has raw equal to last, so the decay never moves the end of the curve.
  const float share =
      decay >= 0.0f
          ? 1.0f - decay * static_cast<float>(swing + 1) / static_cast<float>(count)
          : 1.0f + decay * static_cast<float>(count - 1 - swing) / static_cast<float>(count);
  return last + (raw - last) * share;
}

float FlashValue(float t, const EaseParameters& parameters, SwingShape shape) {
  const float rounded = std::round(parameters.overshootOrAmplitude);
  // A huge count would flash faster than any frame; it also must fit an int.
  const int count = static_cast<int>(std::clamp(rounded, 1.0f, 1.0e6f));
  const float decay = std::clamp(parameters.period, -1.0f, 1.0f);
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return SwingEnd(count - 1, count, decay);
  const float scaled = t * static_cast<float>(count);
  // The minimum covers a t just below 1 whose product rounds up to the count. For 3 swings at t =
  // 0.5, scaled is 1.5: swing 1, halfway from 1 back to 0.
  const int swing = std::min(static_cast<int>(scaled), count - 1);
  const float from = SwingEnd(swing - 1, count, decay);
  const float to = SwingEnd(swing, count, decay);
  return from + (to - from) * Shaped(shape, scaled - static_cast<float>(swing));
}

}  // namespace

EaseParameters DefaultEaseParameters(Ease ease) {
  switch (ease) {
    case Ease::InElastic:
    case Ease::OutElastic: return {1.0f, kElasticPeriod};
    case Ease::InOutElastic: return {1.0f, kInOutElasticPeriod};
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: return {kFlashCount, 0.0f};
    // Only the Back forms read this overshoot; the eases left over here ignore their parameters.
    default: return {kBackOvershoot, 0.0f};
  }
}

float EaseValue(Ease ease, float progress) {
  return EaseValue(ease, progress, DefaultEaseParameters(ease));
}

// `t` is not clamped here, so a caller that leaves [0, 1] gets whatever the chosen formula gives.
// Zeroed parameters are valid: elastic falls back to amplitude 1 and its default period, Back
// loses its overshoot, and flash makes one swing.
float EaseValue(Ease ease, float t, const EaseParameters& parameters) {
  constexpr float kHalfPi = kPi / 2.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return OutExpo(t);
    case Ease::InOutExpo: return InOutExpo(t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return OutCirc(t);
    case Ease::InOutCirc: return InOutCirc(t);
    case Ease::InElastic: return InElastic(t, parameters);
    case Ease::OutElastic: return OutElastic(t, parameters);
    case Ease::InOutElastic: return InOutElastic(t, parameters);
    case Ease::InBack: return InBack(t, parameters.overshootOrAmplitude);
    case Ease::OutBack: return OutBack(t, parameters.overshootOrAmplitude);
    case Ease::InOutBack: return InOutBack(t, parameters.overshootOrAmplitude);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOutBounce(t);
    case Ease::Flash: return FlashValue(t, parameters, SwingShape::Straight);
    case Ease::InFlash: return FlashValue(t, parameters, SwingShape::In);
    case Ease::OutFlash: return FlashValue(t, parameters, SwingShape::Out);
    case Ease::InOutFlash: return FlashValue(t, parameters, SwingShape::InOut);
  }
  // Reached only by a value that matches no enumerator, which then acts like Linear.
  return t;
}

std::string_view EaseName(Ease ease) {
  const auto& names = EnumNameTable<Ease>::kNames;
  const auto index = static_cast<std::size_t>(ease);
  // A value beyond the table gives "Unknown", a name that EaseFromName rejects.
  return index < names.size() ? names[index].name : std::string_view("Unknown");
}

Ease EaseFromName(std::string_view name) {
  for (const EnumName& entry : EnumNameTable<Ease>::kNames) {
    // The match is exact, including case. The cast back is sound because the static_assert ties
    // the table's values to the enumeration.
    if (entry.name == name) return static_cast<Ease>(entry.value);
  }
  throw TweenError(fmt::format("Ease: unknown ease name \"{}\"", name));
}

}  // namespace engine
