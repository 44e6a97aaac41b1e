/*
 * Checks the ease functions and authored curves as plain maths: progress goes in, a value comes
 * out, and no world, clock or tween takes part. The larger groups sit in constexpr tables whose
 * rows reach a TEST_P body through ValuesIn and GetParam. The expected numbers are written out
 * rather than computed, so a changed formula cannot change its own expectation. The last two parts
 * cover turning ease names into values and back, and evaluating curves made of keys with tangents.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/tween/ease_curve.h"
#include "engine/tween/tween_error.h"
#include "support/case_name.h"

namespace {

using engine::Ease;
using engine::EaseCurve;
using engine::EaseParameters;
using engine::EaseValue;
using engine::Keyframe;

// The table values are rounded to seven decimals, so they can be off by 5e-8 themselves, and just
// above 1 neighbouring floats lie about 1.2e-7 apart. The tolerance leaves room for both and for a
// few rounding steps inside a formula.
constexpr float kTolerance = 2e-6f;

// [SECTION] Penner's equations

// Values of Penner's equations (start 0, change 1, duration 1) at a quarter, half and three
// quarters of the way, worked out apart from the engine.
struct PennerCase {
  // A view of a string literal, which lets the whole table be constexpr.
  std::string_view name;
  Ease ease;
  float quarter;
  float half;
  float threeQuarters;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const PennerCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

// Rows can be checked against each other. An Out value is 1 minus the In value at the mirrored
// progress: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. At a quarter, InOut is usually half of In
// at a half: InQuad gives 0.25 there, so InOutQuad has 0.125. InOutBack and InOutElastic do not
// follow this second rule, so their rows cannot be derived that way.
constexpr PennerCase kPennerCases[] = {
    {"Linear", Ease::Linear, 0.2500000, 0.5000000, 0.7500000},
    {"InSine", Ease::InSine, 0.0761205, 0.2928932, 0.6173166},
    {"OutSine", Ease::OutSine, 0.3826834, 0.7071068, 0.9238795},
    {"InOutSine", Ease::InOutSine, 0.1464466, 0.5000000, 0.8535534},
    {"InQuad", Ease::InQuad, 0.0625000, 0.2500000, 0.5625000},
    {"OutQuad", Ease::OutQuad, 0.4375000, 0.7500000, 0.9375000},
    {"InOutQuad", Ease::InOutQuad, 0.1250000, 0.5000000, 0.8750000},
    {"InCubic", Ease::InCubic, 0.0156250, 0.1250000, 0.4218750},
    {"OutCubic", Ease::OutCubic, 0.5781250, 0.8750000, 0.9843750},
    {"InOutCubic", Ease::InOutCubic, 0.0625000, 0.5000000, 0.9375000},
    {"InQuart", Ease::InQuart, 0.0039062, 0.0625000, 0.3164062},
    {"OutQuart", Ease::OutQuart, 0.6835938, 0.9375000, 0.9960938},
    {"InOutQuart", Ease::InOutQuart, 0.0312500, 0.5000000, 0.9687500},
    {"InQuint", Ease::InQuint, 0.0009766, 0.0312500, 0.2373047},
    {"OutQuint", Ease::OutQuint, 0.7626953, 0.9687500, 0.9990234},
    {"InOutQuint", Ease::InOutQuint, 0.0156250, 0.5000000, 0.9843750},
    {"InExpo", Ease::InExpo, 0.0055243, 0.0312500, 0.1767767},
    {"OutExpo", Ease::OutExpo, 0.8232233, 0.9687500, 0.9944757},
    {"InOutExpo", Ease::InOutExpo, 0.0156250, 0.5000000, 0.9843750},
    {"InCirc", Ease::InCirc, 0.0317542, 0.1339746, 0.3385622},
    {"OutCirc", Ease::OutCirc, 0.6614378, 0.8660254, 0.9682458},
    {"InOutCirc", Ease::InOutCirc, 0.0669873, 0.5000000, 0.9330127},
    {"InElastic", Ease::InElastic, -0.0055243, -0.0156250, 0.0883883},
    {"OutElastic", Ease::OutElastic, 0.9116117, 1.0156250, 1.0055243},
    {"InOutElastic", Ease::InOutElastic, 0.0119694, 0.5000000, 0.9880306},
    {"InBack", Ease::InBack, -0.0641366, -0.0876975, 0.1825903},
    {"OutBack", Ease::OutBack, 0.8174097, 1.0876975, 1.0641366},
    {"InOutBack", Ease::InOutBack, -0.0996818, 0.5000000, 1.0996818},
    {"InBounce", Ease::InBounce, 0.0273438, 0.2343750, 0.5273438},
    {"OutBounce", Ease::OutBounce, 0.4726562, 0.7656250, 0.9726562},
    {"InOutBounce", Ease::InOutBounce, 0.1171875, 0.5000000, 0.8828125},
};

class PennerEaseTest : public ::testing::TestWithParam<PennerCase> {};

TEST_P(PennerEaseTest, StartsAtZeroEndsAtOneAndPassesTheKnownValues) {
  const PennerCase& expected = GetParam();
  // This is a real check for InExpo: its power 2^(10 * (progress - 1)) is about 0.000977 at 0, far
  // outside the tolerance, so the start has to come out as 0 by other means.
  EXPECT_NEAR(EaseValue(expected.ease, 0.0f), 0.0f, kTolerance);
  EXPECT_NEAR(EaseValue(expected.ease, 0.25f), expected.quarter, kTolerance);
  EXPECT_NEAR(EaseValue(expected.ease, 0.5f), expected.half, kTolerance);
  EXPECT_NEAR(EaseValue(expected.ease, 0.75f), expected.threeQuarters, kTolerance);
  EXPECT_NEAR(EaseValue(expected.ease, 1.0f), 1.0f, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Ease, PennerEaseTest, ::testing::ValuesIn(kPennerCases),
                         support::CaseName());

// Overshoots and bounces: the extreme of each curve where it lies, or a value with parameters.
struct PointCase {
  std::string_view name;
  Ease ease;
  // The first number is the overshoot for Back and the amplitude for Elastic; the second is the
  // elastic period, which the Back rows leave at 0.
  EaseParameters parameters;
  float progress;
  float value;
};

void PrintTo(const PointCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

// Spelled out so that the point cases do not lean on the default parameters. The peak test further
// down calls with the defaults and so ties them to these numbers.
constexpr EaseParameters kStandardBack{1.70158f, 0.0f};
constexpr EaseParameters kStandardElastic{1.0f, 0.3f};
constexpr EaseParameters kNone{};

// Two rows traced: OutBack with overshoot 3 at 0.5 is 1 + 4 * (-0.125) + 3 * 0.25 = 1.25, and
// OutBounce at 0.1 is 7.5625 * 0.01 = 0.075625. The touches lie where two arcs of the bounce meet,
// so a gap between neighbouring arcs would show there. In rows mirror Out rows: 1 - 0.988125 =
// 0.011875.
constexpr PointCase kPointCases[] = {
    {"OutBackPeaksTenPercentOver", Ease::OutBack, kStandardBack, 0.580105f, 1.1000041f},
    {"InBackDipsTenPercentUnder", Ease::InBack, kStandardBack, 0.419895f, -0.1000041f},
    {"InOutBackDipsAtAQuarter", Ease::InOutBack, kStandardBack, 0.24061f, -0.1001514f},
    {"InOutBackPeaksAtThreeQuarters", Ease::InOutBack, kStandardBack, 0.75939f, 1.1001514f},
    {"OutBackWithOvershootThree", Ease::OutBack, {3.0f, 0.0f}, 0.5f, 1.25f},
    {"OutElasticPeaks", Ease::OutElastic, kStandardElastic, 0.13474f, 1.3730980f},
    {"InElasticDips", Ease::InElastic, kStandardElastic, 0.86526f, -0.3730980f},
    {"OutElasticAmplitudeTwoPeriodHalf", Ease::OutElastic, {2.0f, 0.5f}, 0.1f, 1.6691306f},
    {"OutElasticAmplitudeTwoPeriodHalfLater", Ease::OutElastic, {2.0f, 0.5f}, 0.3f, 0.9738679f},
    // Below 1 the amplitude counts as 1, as in the original equations.
    {"OutElasticSmallAmplitudeCountsAsOne", Ease::OutElastic, {0.5f, 0.3f}, 0.13474f, 1.3730980f},
    {"OutBounceFirstTouch", Ease::OutBounce, kNone, 1.0f / 2.75f, 1.0f},
    {"OutBounceSecondTouch", Ease::OutBounce, kNone, 2.0f / 2.75f, 1.0f},
    {"OutBounceThirdTouch", Ease::OutBounce, kNone, 2.5f / 2.75f, 1.0f},
    {"OutBounceEarly", Ease::OutBounce, kNone, 0.1f, 0.075625f},
    {"OutBounceLate", Ease::OutBounce, kNone, 0.9f, 0.988125f},
    {"InBounceLastLift", Ease::InBounce, kNone, 0.1f, 0.011875f},
};

class EasePointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(EasePointTest, MatchesTheOriginalEquations) {
  const PointCase& expected = GetParam();
  EXPECT_NEAR(EaseValue(expected.ease, expected.progress, expected.parameters), expected.value,
              kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Ease, EasePointTest, ::testing::ValuesIn(kPointCases),
                         support::CaseName());

TEST(EaseTest, BackAndElasticPeaksAreTheHighestPoints) {
  // No parameters are passed, so this also pins the default overshoot, amplitude and period.
  for (const Ease ease : {Ease::OutBack, Ease::OutElastic}) {
    float highest = 0.0f;
    // The grid rarely hits a peak exactly, but a curve is flat at its top: a miss of at most
    // 0.00005 in progress costs far less than the 1e-5 allowed.
    for (int step = 0; step <= 10'000; ++step)
      highest = std::max(highest, EaseValue(ease, static_cast<float>(step) / 10'000.0f));
    EXPECT_NEAR(highest, ease == Ease::OutBack ? 1.1000041f : 1.3730980f, 1e-5f)
        << engine::EaseName(ease);
  }
}

TEST(EaseTest, TheDefaultEaseIsOutQuad) {
  // Tweens that set no ease rely on this; the timing test in tween_test.cpp expects 7.5 out of 10
  // at half time because of it.
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

// [SECTION] Flash

struct FlashCase {
  std::string_view name;
  Ease ease;
  // For the Flash eases the first number is the count of swings and the second the period that
  // weakens or strengthens the returns.
  EaseParameters parameters;
  float progress;
  float value;
};

void PrintTo(const FlashCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

// Progress times the count tells the swing. With 3 swings, 1/6 is the middle of the first, where
// InFlash gives 0.5 * 0.5 = 0.25, and 1/12 is a quarter of it, where InOutFlash gives 0.125. A
// count of 2.6 rounds to 3, so 2/3 is again the end of a return. With period 1 the return ending
// at 2/5 stops at 0.4 instead of 0; with -1 it stops at 1 - 0.4 = 0.6.
constexpr FlashCase kFlashCases[] = {
    // Three swings by default: there, back, there.
    {"FirstSwingHalfway", Ease::Flash, {3.0f, 0.0f}, 1.0f / 6.0f, 0.5f},
    {"FirstSwingEnds", Ease::Flash, {3.0f, 0.0f}, 1.0f / 3.0f, 1.0f},
    {"SecondSwingEndsAtTheStart", Ease::Flash, {3.0f, 0.0f}, 2.0f / 3.0f, 0.0f},
    {"OddCountEndsAtTheEnd", Ease::Flash, {3.0f, 0.0f}, 1.0f, 1.0f},
    {"EvenCountEndsAtTheStart", Ease::Flash, {2.0f, 0.0f}, 1.0f, 0.0f},
    {"EvenCountTurnsHalfway", Ease::Flash, {2.0f, 0.0f}, 0.5f, 1.0f},
    {"CountIsRounded", Ease::Flash, {2.6f, 0.0f}, 2.0f / 3.0f, 0.0f},
    {"OneSwingIsStraight", Ease::Flash, {1.0f, 0.0f}, 0.3f, 0.3f},
    {"InFlashEasesEachSwingIn", Ease::InFlash, {3.0f, 0.0f}, 1.0f / 6.0f, 0.25f},
    {"OutFlashEasesEachSwingOut", Ease::OutFlash, {3.0f, 0.0f}, 1.0f / 6.0f, 0.75f},
    {"InOutFlashEasesBothEnds", Ease::InOutFlash, {3.0f, 0.0f}, 1.0f / 12.0f, 0.125f},
    // A positive period makes the later returns shallower, a negative one the earlier ones.
    {"WeakeningFirstReturn", Ease::Flash, {5.0f, 1.0f}, 2.0f / 5.0f, 0.4f},
    {"WeakeningSecondReturn", Ease::Flash, {5.0f, 1.0f}, 4.0f / 5.0f, 0.8f},
    {"WeakeningStillEndsAtTheEnd", Ease::Flash, {5.0f, 1.0f}, 1.0f, 1.0f},
    {"StrengtheningFirstReturn", Ease::Flash, {5.0f, -1.0f}, 2.0f / 5.0f, 0.6f},
    {"StrengtheningSecondReturn", Ease::Flash, {5.0f, -1.0f}, 4.0f / 5.0f, 0.2f},
};

class FlashEaseTest : public ::testing::TestWithParam<FlashCase> {};

TEST_P(FlashEaseTest, SwingsBetweenStartAndEnd) {
  const FlashCase& expected = GetParam();
  EXPECT_NEAR(EaseValue(expected.ease, expected.progress, expected.parameters), expected.value,
              1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Ease, FlashEaseTest, ::testing::ValuesIn(kFlashCases),
                         support::CaseName());

TEST(EaseTest, FlashStartsAtZeroWithTheDefaultParameters) {
  for (const Ease ease : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
    EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, kTolerance);
    // Reaching 1 at a third of the way holds only if the default count is three; 1/3 has no exact
    // float, hence the wider tolerance.
    EXPECT_NEAR(EaseValue(ease, 1.0f / 3.0f), 1.0f, 1e-5f);
  }
}

// [SECTION] Names

TEST(EaseTest, EveryNameLeadsBackToItsEase) {
  // Goes both ways for each table entry. Two entries sharing a name but not a value would fail,
  // since a name can lead to one ease only.
  for (const auto& entry : engine::EnumNameTable<Ease>::kNames) {
    const auto ease = static_cast<Ease>(entry.value);
    EXPECT_EQ(engine::EaseFromName(entry.name), ease);
    EXPECT_EQ(engine::EaseName(ease), entry.name);
  }
}

// The name differs from OutQuad in the case of one letter, so the lookup must be case-sensitive.
TEST(EaseTest, AnUnknownNameIsRefused) {
  // The inner catch compares the message, then rethrows so that EXPECT_THROW still sees the type.
  // The block is a macro argument: a comma in it outside parentheses would split it in two.
  EXPECT_THROW(
      {
        try {
          (void)engine::EaseFromName("outQuad");
        } catch (const engine::TweenError& error) {
          EXPECT_STREQ(error.what(), "Ease: unknown ease name \"outQuad\"");
          throw;
        }
      },
      engine::TweenError);
}

// [SECTION] Authored curves

TEST(EaseCurveTest, FlatTangentsGiveTheSmoothStep) {
  // A key holds time, value, incoming tangent and outgoing tangent. With flat tangents the segment
  // is 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625.
  const EaseCurve curve{{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}}};
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.84375f);
}

TEST(EaseCurveTest, UnitTangentsGiveAStraightLine) {
  // Tangents are slopes, value per unit of time, so slope 1 between (0, 0) and (1, 1) must cancel
  // the curvature entirely.
  const EaseCurve curve{{Keyframe{0.0f, 0.0f, 1.0f, 1.0f}, Keyframe{1.0f, 1.0f, 1.0f, 1.0f}}};
  EXPECT_NEAR(curve.Evaluate(0.3f), 0.3f, 1e-6f);
  EXPECT_NEAR(curve.Evaluate(0.9f), 0.9f, 1e-6f);
}

TEST(EaseCurveTest, EachSegmentUsesItsOwnKeysAndTangents) {
  // Up to 1 by the middle, leaving with slope 2, and back down to 0.5 at the end.
  const EaseCurve curve{{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{0.5f, 1.0f, 0.0f, 2.0f},
                         Keyframe{1.0f, 0.5f, 0.0f, 0.0f}}};
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
  // s = 0.5 of the second segment: 0.5 * 1 + 0.125 * 0.5 * 2 + 0.5 * 0.5 = 0.875.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.875f);
}

TEST(EaseCurveTest, HoldsTheEndValuesOutsideItsKeys) {
  // The steep tangents make extrapolation visible: following slope 5 back from 0.2 to 0 would give
  // 0.1 - 1.0 = -0.9 instead of the held 0.1.
  const EaseCurve curve{{Keyframe{0.2f, 0.1f, 5.0f, 5.0f}, Keyframe{0.8f, 0.9f, 5.0f, 5.0f}}};
  EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.1f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.9f);
  // A curve without keys evaluates to 0 here, although a tween refuses to take one as its ease.
  EXPECT_FLOAT_EQ(EaseCurve{}.Evaluate(0.5f), 0.0f);
}

}  // namespace
