/*
 * Checks single tweens from creation to their end: timing, loops, refused input, control through
 * handles, time scale, eases, tweens on objects, and awaiting from routines and tasks. The
 * fixture's FloatTo tweens a float and counts its writes, and NoteFrame records the frame of a
 * callback. Frames last exactly 1/60 s, so a tween of 1 s ends on frame 60 and expected values
 * follow from the frame number. Bad settings throw when they are made, while bad values met during
 * play stop the tween with a warning.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/settings_reader.h"
#include "engine/async/task.h"
#include "engine/scene/asset_error.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/routine_runner.h"
#include "engine/tween/ease_curve.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_engine.h"
#include "engine/tween/tween_error.h"
#include "engine/tween/tween_fixture.h"
#include "support/case_name.h"
#include "support/glm_expect.h"
#include "support/log_capture.h"

namespace {

using engine::Ease;
using engine::IncludeLoops;
using engine::KillMode;
using engine::LoopType;
using engine::Object;
using engine::Tween;
using engine::TweenTime;
using Frames = std::vector<std::int64_t>;
using ::testing::ElementsAre;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class TweenTest : public support::TweenFixture {};

// [SECTION] Timing

TEST_F(TweenTest, EndsOnItsLastFrameEasedWithOutQuad) {
  int updates = 0;
  Frames completed;
  const Tween tween =
      FloatTo(10.0f, 1.0).OnUpdate([&] { ++updates; }).OnComplete(NoteFrame(completed));
  headless.RunFrames(30);
  EXPECT_NEAR(value, 7.5f, 1e-4f);  // OutQuad(0.5) = 0.75
  headless.RunFrames(30);
  // Compared exactly: the last frame has to write the end value itself, not the result of an
  // interpolation close to it.
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(updates, 60);
  EXPECT_THAT(completed, ElementsAre(60));
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  // Further frames must not reach a finished tween; the count of updates stays at one per played
  // frame.
  headless.RunFrames(5);
  EXPECT_EQ(updates, 60);
}

TEST_F(TweenTest, ReadsItsStartWhenItsDelayIsOver) {
  const Tween tween = FloatTo(10.0f, 1.0).SetEase(Ease::Linear).SetDelay(0.5);
  headless.RunFrames(15);
  EXPECT_EQ(writes, 0);
  // Set while the delay still runs. The start is read when the delay ends, at frame 30, so halfway
  // through the tween is (4 + 10) / 2 = 7.
  value = 4.0f;
  headless.RunFrames(15);
  EXPECT_FLOAT_EQ(value, 4.0f);
  headless.RunFrames(30);
  EXPECT_NEAR(value, 7.0f, 1e-4f);
  headless.RunFrames(30);
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(tween.IsActive());
  // The delay is left out of a tween's own Duration(), while a sequence adds it to the length of
  // the item.
  EXPECT_DOUBLE_EQ(tween.Duration(), 1.0);
}

// Tweens that nobody listens to take a shorter road through their first loop; it must lead to
// the same values.
TEST_F(TweenTest, ATweenNobodyListensToMovesAsOneThatIsWatched) {
  float watched = 0.0f;
  // Applies the same settings to two tweens with equal ends; the empty OnUpdate on the second is
  // what makes it a watched one.
  const auto both = [&](float end, double duration, auto configure) {
    configure(FloatTo(end, duration));
    configure(
        tweens
            .To<float>([&] { return watched; }, [&](const float& v) { watched = v; }, end, duration)
            .OnUpdate([] {}));
  };
  both(10.0f, 0.75,
       [](Tween tween) { tween.SetEase(Ease::OutBack).SetDelay(0.2).SetLoops(3, LoopType::Yoyo); });
  // The tween takes 0.2 + 3 * 0.75 = 2.45 s, or 147 frames, so 200 cover the delay, the turns and
  // the rest after its end. Values are compared exactly because both roads must compute the same,
  // not merely come close.
  for (int frame = 0; frame < 200; ++frame) {
    headless.RunFrames(1);
    ASSERT_EQ(value, watched) << "frame " << frame;
  }
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
  value = 3.0f;
  FloatTo(2.0f, 0.5).SetRelative();
  headless.RunFrames(30);
  // The end is an offset added to the start: 3 + 2 = 5.
  EXPECT_EQ(value, 5.0f);
}

struct LoopCase {
  std::string_view name;
  LoopType type;
  float afterOneAndAHalf;
  float atTheEnd;
};

void PrintTo(const LoopCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

// A tween from 0 to 10 after 1.5 and 2 loops. Restart and Yoyo both stand at 5 halfway through the
// second loop, one rising and one falling, so only the end tells them apart. Incremental starts
// its second loop from 10.
constexpr LoopCase kLoopCases[] = {
    {"Restart", LoopType::Restart, 5.0f, 10.0f},
    {"Yoyo", LoopType::Yoyo, 5.0f, 0.0f},
    {"Incremental", LoopType::Incremental, 15.0f, 20.0f},
};

class TweenLoopTest : public support::TweenFixture,
                      public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, PlaysEachLoopInItsWay) {
  const LoopCase& loop = GetParam();
  Frames completed;
  const Tween tween = FloatTo(10.0f, 1.0)
                          .SetEase(Ease::Linear)
                          .SetLoops(2, loop.type)
                          .OnComplete(NoteFrame(completed));
  EXPECT_DOUBLE_EQ(tween.Duration(), 2.0);
  // Without an argument the length counts the loops; IncludeLoops::No gives that of a single one.
  EXPECT_DOUBLE_EQ(tween.Duration(IncludeLoops::No), 1.0);
  headless.RunFrames(60);
  // Holds for each loop type: the frame on the boundary still shows the end of the first loop, not
  // the start of the second.
  EXPECT_FLOAT_EQ(value, 10.0f);
  headless.RunFrames(30);
  EXPECT_NEAR(value, loop.afterOneAndAHalf, 1e-4f);
  headless.RunFrames(30);
  EXPECT_FLOAT_EQ(value, loop.atTheEnd);
  EXPECT_THAT(completed, ElementsAre(120));
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest, ::testing::ValuesIn(kLoopCases),
                         support::CaseName());

TEST_F(TweenTest, RestartLoopsBeginAgainFromTheStart) {
  FloatTo(10.0f, 1.0).SetEase(Ease::Linear).SetLoops(2);
  // One frame past the boundary the second loop has run 1/60 s, so the value is 10 / 60, not 10 +
  // 10 / 60.
  headless.RunFrames(61);
  EXPECT_NEAR(value, 10.0f / 60.0f, 1e-4f);
}

TEST_F(TweenTest, EndlessLoopsPlayUntilKilledOrCompleted) {
  Frames completed;
  Tween tween = FloatTo(10.0f, 1.0)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Yoyo)
                    .OnComplete(NoteFrame(completed));
  // An endless tween reports infinity, so code that adds up lengths has to expect it.
  EXPECT_TRUE(std::isinf(tween.Duration()));
  headless.RunFrames(690);
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_NEAR(value, 5.0f, 1e-3f);  // halfway through the twelfth loop, a backward one
  // With no last loop to jump to, Complete() finishes the loop being played.
  tween.Complete();
  EXPECT_FLOAT_EQ(value, 0.0f);  // the end of that loop
  EXPECT_EQ(completed.size(), 1u);
  EXPECT_FALSE(tween.IsActive());
}

// [SECTION] Faults: lengths of zero or less, values that are not finite

struct ZeroLengthCase {
  std::string_view name;
  double duration;
  double timeScale;
};

void PrintTo(const ZeroLengthCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

// A negative duration counts as zero. With time standing still no time passes at all, yet a tween
// of no length must complete instead of waiting for the clock.
constexpr ZeroLengthCase kZeroLengthCases[] = {
    {"Zero", 0.0, 1.0},
    {"Negative", -2.0, 1.0},
    {"ZeroWhileTimeStandsStill", 0.0, 0.0},
};

class ZeroLengthTweenTest : public support::TweenFixture,
                            public ::testing::WithParamInterface<ZeroLengthCase> {};

TEST_P(ZeroLengthTweenTest, CompletesAtOnceWithItsEndValue) {
  headless.engine.SetTimeScale(GetParam().timeScale);
  int updates = 0;
  Frames completed;
  const Tween tween = FloatTo(10.0f, GetParam().duration)
                          .SetLoops(3, LoopType::Yoyo)
                          .OnUpdate([&] { ++updates; })
                          .OnComplete(NoteFrame(completed));
  // Zero times three loops is still zero.
  EXPECT_EQ(tween.Duration(), 0.0);
  headless.RunFrames(1);
  // Three yoyo loops end on a forward one, hence 10 and not 0.
  EXPECT_EQ(value, 10.0f);
  // The loops collapse into a single write and a single update instead of being stepped through
  // one by one.
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(updates, 1);
  EXPECT_THAT(completed, ElementsAre(1));
  headless.RunFrames(3);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(tween.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Lengths, ZeroLengthTweenTest, ::testing::ValuesIn(kZeroLengthCases),
                         support::CaseName());

struct RefusalCase {
  std::string_view name;
  // Takes the fixture by reference and must throw a TweenError, either from creating the tween or
  // from one of its setters.
  std::function<void(support::TweenFixture&)> make;
  std::string_view message;
};

void PrintTo(const RefusalCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

class TweenRefusalTest : public support::TweenFixture,
                         public ::testing::WithParamInterface<RefusalCase> {};

const RefusalCase kRefusalCases[] = {
    {"NaNEnd", [](auto& test) { test.FloatTo(kNaN, 1.0); }, "Tween: the end value must be finite"},
    {"InfiniteEnd", [](auto& test) { test.FloatTo(-kInfinity, 1.0); },
     "Tween: the end value must be finite"},
    {"NaNInAVector",
     [](auto& test) {
       // The lambda's parameter is auto, so the type of test is dependent; without the word
       // template the compiler would read the < after To as less-than.
       test.tweens.template To<glm::vec3>([] { return glm::vec3(0.0f); }, [](const glm::vec3&) {},
                                          glm::vec3(1.0f, kNaN, 0.0f), 1.0);
     },
     "Tween: the end value must be finite"},
    {"NaNDuration",
     [](auto& test) { test.FloatTo(1.0f, std::numeric_limits<double>::quiet_NaN()); },
     "Tween: the duration must be a finite number of seconds"},
    {"InfiniteDuration",
     [](auto& test) { test.FloatTo(1.0f, std::numeric_limits<double>::infinity()); },
     "Tween: the duration must be a finite number of seconds"},
    {"InfiniteDelay",
     [](auto& test) { test.FloatTo(1.0f, 1.0).SetDelay(std::numeric_limits<double>::infinity()); },
     "Tween: the delay must be a finite number of seconds"},
    {"NaNOvershoot", [](auto& test) { test.FloatTo(1.0f, 1.0).SetEase(Ease::OutBack, kNaN); },
     "Tween: ease parameters must be finite numbers"},
    {"InfinitePeriod",
     [](auto& test) { test.FloatTo(1.0f, 1.0).SetEase(Ease::OutElastic, 1.0f, kInfinity); },
     "Tween: ease parameters must be finite numbers"},
    {"CurveWithoutKeys", [](auto& test) { test.FloatTo(1.0f, 1.0).SetEase(engine::EaseCurve{}); },
     "Tween: an ease curve needs at least one key"},
    {"CurveKeyNaN",
     [](auto& test) {
       // Only time and value are given, so the NaN lies in the value of the key.
       test.FloatTo(1.0f, 1.0).SetEase(engine::EaseCurve{{engine::Keyframe{0.0f, kNaN}}});
     },
     "Tween: ease curve keys must be finite numbers"},
    {"LoopsBelowEndless", [](auto& test) { test.FloatTo(1.0f, 1.0).SetLoops(-2); },
     "Tween: loops must be -1 (endless) or more"},
    {"NaNPunch",
     [](auto& test) {
       test.tweens.Punch([] { return glm::vec3(1.0f); }, [](const glm::vec3&) {}, glm::vec3(kNaN),
                         1.0);
     },
     "Tween: the punch must be finite"},
    {"NoSetter",
     [](auto& test) { test.tweens.template To<float>([] { return 0.0f; }, {}, 1.0f, 1.0); },
     "Tween: a tween needs both a getter and a setter"},
};

TEST_P(TweenRefusalTest, RefusesWithAClearMessage) {
  EXPECT_THROW(
      {
        try {
          GetParam().make(*this);
        } catch (const engine::TweenError& error) {
          EXPECT_EQ(std::string_view(error.what()), GetParam().message);
          throw;
        }
      },
      engine::TweenError);
  // A refused setting leaves the tween as it was; nothing that is not finite gets written.
  headless.RunFrames(2);
  EXPECT_TRUE(std::isfinite(value));
}

INSTANTIATE_TEST_SUITE_P(Values, TweenRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         support::CaseName());

TEST_F(TweenTest, NeverWritesAValueThatIsNotFinite) {
  // Has to exist before the frames run, as it catches the warning they cause.
  support::LogCapture log;
  Object& object = world.CreateObject("Far");
  // OutBack overshoots past the largest float on its way to this end.
  const Tween tween = engine::TweenLocalPosition(object, glm::vec3(3.3e38f, 0.0f, 0.0f), 1.0)
                          .SetEase(Ease::OutBack);
  for (int frame = 0; frame < 60; ++frame) {
    headless.RunFrames(1);
    // Checked after each frame: the bad value must be caught before it is written, so the object
    // keeps its last finite position.
    ASSERT_TRUE(std::isfinite(object.GetTransform().LocalPosition().x)) << "frame " << frame;
  }
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Tween: stopped a tween whose value is not a finite number"));
}

TEST_F(TweenTest, StopsWhenItsStartIsNotFinite) {
  support::LogCapture log;
  // A bad end throws at creation, but the start is read only once the tween begins. There is no
  // caller left to throw to by then, so it stops with a warning and without a write.
  value = kNaN;
  const Tween tween = FloatTo(1.0f, 1.0);
  headless.RunFrames(3);
  EXPECT_EQ(writes, 0);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Tween: stopped a tween whose value is not a finite number"));
}

// [SECTION] Control

TEST_F(TweenTest, PauseHoldsItAndPlayGoesOn) {
  Tween tween = FloatTo(10.0f, 1.0).SetEase(Ease::Linear);
  headless.RunFrames(30);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  // Paused time does not count: after 30 frames at rest the tween still needs its remaining 30.
  headless.RunFrames(30);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  tween.Play();
  headless.RunFrames(30);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, WithoutAutoKillItCanBeRewoundAndRestarted) {
  Frames completed;
  Tween tween =
      FloatTo(10.0f, 1.0).SetEase(Ease::Linear).SetAutoKill(false).OnComplete(NoteFrame(completed));
  // Ten frames beyond the end: with auto-kill off, the tween is complete and still active. Waiting
  // on it is over all the same, so an await does not hang on a tween that is kept.
  headless.RunFrames(70);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_TRUE(tween.IsWaitOver());
  // Writes the start value at once, without a frame, and leaves the tween standing; the ten frames
  // below do not move it.
  tween.Rewind();
  EXPECT_EQ(value, 0.0f);
  EXPECT_FALSE(tween.IsComplete());
  headless.RunFrames(10);
  EXPECT_EQ(value, 0.0f);
  // Called after 80 frames, so the second completion comes at 80 + 60 = 140.
  tween.Restart();
  headless.RunFrames(30);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  headless.RunFrames(30);
  EXPECT_THAT(completed, ElementsAre(60, 140));
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
  int completions = 0;
  Tween stopped = FloatTo(10.0f, 1.0).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  float other = 0.0f;
  Tween completed =
      tweens.To<float>([&] { return other; }, [&](const float& v) { other = v; }, 4.0f, 1.0)
          .OnComplete([&] { ++completions; });
  headless.RunFrames(30);
  stopped.Kill();
  // Writes the end value and calls OnComplete within this call, while a plain Kill() does neither.
  // That makes one completion for two killed tweens.
  completed.Kill(KillMode::Complete);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  EXPECT_EQ(other, 4.0f);
  EXPECT_EQ(completions, 1);
  headless.RunFrames(30);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEnd) {
  Frames completed;
  Tween tween =
      FloatTo(10.0f, 1.0).SetLoops(3, LoopType::Incremental).OnComplete(NoteFrame(completed));
  headless.RunFrames(5);
  tween.Complete();
  // All three loops count although only five frames were played: each adds 10 to the end of the
  // one before.
  EXPECT_EQ(value, 30.0f);
  EXPECT_EQ(completed.size(), 1u);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, AnEmptyHandleDoesNothingButRefusesSettings) {
  // A default-made handle refers to no tween. Control calls on it do nothing and waiting on it is
  // over at once, but a setting has nowhere to go and throws.
  Tween empty;
  empty.Kill();
  empty.Complete();
  EXPECT_FALSE(empty.IsActive());
  EXPECT_TRUE(empty.IsWaitOver());
  EXPECT_THROW(empty.SetEase(Ease::Linear), std::logic_error);
}

// A plain TEST with its own TweenEngine, because the fixture's lives as long as its world and here
// the engine must go before the handle.
TEST(TweenEngineLifetimeTest, HandlesMayOutliveTheirEngine) {
  support::HeadlessEngine headless;
  float value = 0.0f;
  bool completed = false;
  Tween kept;
  {
    // Destroyed at the end of this block while the tween is still playing. The floats and the flag
    // are declared outside, so the lambdas never refer to something gone.
    engine::TweenEngine tweens(headless.engine);
    kept = tweens.To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0)
               .OnComplete([&] { completed = true; });
    headless.RunFrames(3);
  }
  EXPECT_FALSE(kept.IsActive());
  // The tween ended with its engine, so even a completing kill must write no value and call
  // nothing back.
  kept.Kill(KillMode::Complete);
  kept.Complete();
  // The headless engine runs on without the tween engine and must no longer reach it.
  headless.RunFrames(3);
  EXPECT_FALSE(completed);
  EXPECT_LT(value, 1.0f);
  // The last handle frees the tween into the pool it kept alive.
  kept = Tween();
}

// [SECTION] Time

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  headless.engine.SetTimeScale(0.0);
  float unscaled = 0.0f;
  const Tween scaled = FloatTo(10.0f, 1.0);
  const Tween independent =
      tweens.To<float>([&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 10.0f, 1.0)
          .SetUpdate(TweenTime::Unscaled);
  headless.RunFrames(60);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(unscaled, 10.0f);
  EXPECT_FALSE(independent.IsActive());
  // Standing still is not pausing: at time scale 0 the scaled tween has not moved but still counts
  // as playing.
  EXPECT_TRUE(scaled.IsPlaying());
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScale) {
  headless.engine.SetTimeScale(2.0);
  Frames completed;
  FloatTo(10.0f, 1.0).OnComplete(NoteFrame(completed));
  headless.RunFrames(40);
  // At double speed each frame covers 1/30 s, so one second is over after 30 frames.
  EXPECT_THAT(completed, ElementsAre(30));
}

// [SECTION] Eases by name and by curve

struct EaseSettings {
  Ease ease = Ease::Linear;
  engine::EaseCurve curve;

  // Names the fields for the reader, which fills them through the visitor; the strings are the
  // keys used in the JSON below.
  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "ease", ease);
    engine::VisitField(visitor, "curve", curve);
  }
};

EaseSettings ReadEaseSettings(std::string_view text) {
  EaseSettings settings;
  engine::ReadSettings(text, "Settings/EaseSettings.json", {},
                       [&settings](engine::FieldVisitor& visitor) { settings.Visit(visitor); });
  return settings;
}

TEST_F(TweenTest, SettingsNameTheirEasesAndCurves) {
  const EaseSettings settings = ReadEaseSettings(R"({
    "ease": "OutBack",
    "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                       {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]}
  })");
  EXPECT_EQ(settings.ease, Ease::OutBack);
  // An ASSERT, because the tween below needs these keys: with an empty curve SetEase would throw
  // and hide the real cause.
  ASSERT_EQ(settings.curve.keys.size(), 2u);
  FloatTo(10.0f, 1.0).SetEase(settings.curve);
  headless.RunFrames(15);
  EXPECT_NEAR(value, 1.5625f, 1e-4f);  // the smooth step at a quarter
}

TEST_F(TweenTest, SettingsRefuseAnUnknownEaseName) {
  EXPECT_THROW(
      {
        try {
          (void)ReadEaseSettings(R"({"ease": "Wobble"})");
        } catch (const engine::AssetError& error) {
          // Reading settings reports an unknown ease as an AssetError, unlike EaseFromName, which
          // throws a TweenError. Only the part of the message that names the value is fixed here.
          EXPECT_THAT(error.what(), ::testing::HasSubstr("unknown value 'Wobble'"));
          throw;
        }
      },
      engine::AssetError);
}

TEST_F(TweenTest, CurveKeysArePutInTimeOrder) {
  FloatTo(10.0f, 1.0)
      .SetEase(engine::EaseCurve{
          {engine::Keyframe{1.0f, 1.0f, 1.0f, 1.0f}, engine::Keyframe{0.0f, 0.0f, 1.0f, 1.0f}}});
  headless.RunFrames(18);
  EXPECT_NEAR(value, 3.0f, 1e-4f);
}

// [SECTION] Objects

class ObjectTweenTest : public support::TweenFixture {
 protected:
  // Must be declared before the child, whose initializer takes its address; members are
  // initialized in order of declaration.
  Object& parent = world.CreateObject("Parent");
  Object& object = world.CreateObject("Object", &parent);
};

TEST_F(ObjectTweenTest, MovesPositionsScalesAndRotations) {
  // An offset parent tells world space from local space. The object begins at world (0, 10, 0), so
  // halfway to (4, 0, 0) is (2, 5, 0), and at the end its local position has to be (4, -10, 0) to
  // make up for the parent.
  parent.GetTransform().SetLocalPosition({0.0f, 10.0f, 0.0f});
  engine::TweenPosition(object, {4.0f, 0.0f, 0.0f}, 1.0).SetEase(Ease::Linear);
  engine::TweenLocalScale(object, 3.0f, 1.0).SetEase(Ease::Linear);
  engine::TweenLocalRotation(object, support::Degrees(90.0f, {0, 1, 0}), 1.0).SetEase(Ease::Linear);
  headless.RunFrames(30);
  support::ExpectNear(object.GetTransform().Position(), {2.0f, 5.0f, 0.0f});
  support::ExpectNear(object.GetTransform().LocalScale(), glm::vec3(2.0f));
  support::ExpectSameRotation(object.GetTransform().LocalRotation(),
                              support::Degrees(45.0f, {0, 1, 0}));
  headless.RunFrames(30);
  support::ExpectNear(object.GetTransform().Position(), {4.0f, 0.0f, 0.0f});
  support::ExpectNear(object.GetTransform().LocalPosition(), {4.0f, -10.0f, 0.0f});
}

TEST_F(ObjectTweenTest, RelativeLocalMovesAndRotationsAddToTheStart) {
  object.GetTransform().SetLocalPosition({1.0f, 1.0f, 1.0f});
  object.GetTransform().SetRotation(support::Degrees(30.0f, {0, 0, 1}));
  engine::TweenLocalPosition(object, {0.0f, 2.0f, 0.0f}, 0.5).SetRelative();
  // Both turns are about the same axis, so their angles add up to 30 + 60 = 90 degrees whichever
  // is applied first.
  engine::TweenRotation(object, support::Degrees(60.0f, {0, 0, 1}), 0.5).SetRelative();
  headless.RunFrames(30);
  support::ExpectNear(object.GetTransform().LocalPosition(), {1.0f, 3.0f, 1.0f});
  support::ExpectSameRotation(object.GetTransform().Rotation(), support::Degrees(90.0f, {0, 0, 1}));
}

TEST_F(ObjectTweenTest, PunchShakesTheScaleAndComesBack) {
  const Tween punch = engine::PunchLocalScale(object, glm::vec3(1.0f), 0.2, 10, 0.5f);
  float largest = 1.0f;
  float smallest = 1.0f;
  // Twelve frames are the whole 0.2 s. The extremes are gathered frame by frame because the scale
  // swings to both sides of 1 and ends exactly where it began.
  for (int frame = 0; frame < 12; ++frame) {
    headless.RunFrames(1);
    largest = std::max(largest, object.GetTransform().LocalScale().x);
    smallest = std::min(smallest, object.GetTransform().LocalScale().x);
  }
  EXPECT_GT(largest, 1.5f);
  EXPECT_LT(smallest, 1.0f);
  EXPECT_GT(smallest, 0.5f);  // half elastic: the swings back are at most half
  support::ExpectNear(object.GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_FALSE(punch.IsActive());
}

TEST_F(ObjectTweenTest, StopsWithoutCallingBackWhenItsObjectIsDestroyed) {
  bool gone = false;
  // The witness writes through this pointer when its object is destroyed, so the local flag must
  // still exist then.
  object.AddComponent<support::GoneWitness>().gone = &gone;
  int updates = 0;
  bool completed = false;
  const Tween tween = engine::TweenLocalPosition(object, {5.0f, 0.0f, 0.0f}, 1.0)
                          .OnUpdate([&] {
                            // Runs with every update, so a single call after the object has gone
                            // would fail the test.
                            EXPECT_FALSE(gone);
                            ++updates;
                          })
                          .OnComplete([&] { completed = true; });
  headless.RunFrames(10);
  world.Destroy(object);
  headless.RunFrames(60);
  EXPECT_TRUE(gone);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(tween.IsWaitOver());
  // A lower bound only: the test leaves open whether the frame in which the object goes still
  // updates the tween.
  EXPECT_GE(updates, 10);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(ObjectTweenTest, CompletingAfterTheObjectIsGoneWritesNothing) {
  // Auto-kill is off, so an inactive tween at the end cannot be explained by its having completed.
  Tween tween = engine::TweenLocalPosition(object, {5.0f, 0.0f, 0.0f}, 1.0).SetAutoKill(false);
  bool completed = false;
  tween.OnComplete([&] { completed = true; });
  // Destroying the parent takes the tweened child with it.
  world.Destroy(parent);
  headless.RunFrames(1);
  tween.Complete();
  tween.Kill(KillMode::Complete);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(ObjectTweenTest, KillsAndCompletesEveryTweenOfAnObject) {
  Object& other = world.CreateObject("Other");
  int completions = 0;
  engine::TweenLocalPosition(object, {1.0f, 0.0f, 0.0f}, 1.0).OnComplete([&] { ++completions; });
  engine::TweenLocalScale(object, 2.0f, 1.0).OnComplete([&] { ++completions; });
  const Tween spared = engine::TweenLocalScale(other, 2.0f, 1.0);
  headless.RunFrames(10);
  EXPECT_TRUE(tweens.IsTweening(object));
  // Returns how many tweens it ended. The one on the other object is spared, and a plain kill
  // completes nothing.
  EXPECT_EQ(tweens.KillTweensOf(object), 2u);
  EXPECT_FALSE(tweens.IsTweening(object));
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(spared.IsPlaying());

  engine::TweenLocalPosition(object, {1.0f, 0.0f, 0.0f}, 1.0).OnComplete([&] { ++completions; });
  // No frame has run since the tween was made, so it must read its start, write its end and call
  // back within this call.
  EXPECT_EQ(tweens.CompleteTweensOf(object), 1u);
  EXPECT_EQ(completions, 1);
  support::ExpectNear(object.GetTransform().LocalPosition(), {1.0f, 0.0f, 0.0f});
  // Completed tweens are gone from the object, so nothing is left to kill.
  EXPECT_EQ(tweens.KillTweensOf(object, KillMode::Complete), 0u);
}

TEST_F(ObjectTweenTest, AnObjectOutsideAWorldCannotBeTweened) {
  Object detached("Detached");
  // The tween would have to be played by the tween engine of the object's world, and this object
  // has none.
  EXPECT_THROW(engine::TweenLocalScale(detached, 2.0f, 1.0), engine::TweenError);
}

// [SECTION] Awaiting

engine::Routine AwaitInRoutine(Tween tween, const engine::Engine& engine, Frames& frames) {
  co_await tween;
  frames.push_back(engine.GetTime().frameCount + 1);
}

engine::Task<void> AwaitInTask(Tween tween, bool& done) {
  co_await tween;
  done = true;
}

TEST_F(TweenTest, RoutinesResumeTheFrameAfterItCompletes) {
  Frames resumed;
  const Tween tween = FloatTo(1.0f, 1.0);
  world.Routines().Start(AwaitInRoutine(tween, headless.engine, resumed));
  // The tween completes on frame 60, but the routine goes on only in the next one; code after the
  // await must not count on running in the same frame.
  headless.RunFrames(60);
  EXPECT_TRUE(resumed.empty());
  headless.RunFrames(1);
  EXPECT_THAT(resumed, ElementsAre(61));
}

TEST_F(TweenTest, RoutinesResumeWhenItIsKilled) {
  Frames resumed;
  Tween tween = FloatTo(1.0f, 1.0);
  world.Routines().Start(AwaitInRoutine(tween, headless.engine, resumed));
  headless.RunFrames(10);
  // An await ends on a kill just as on completion, and without an exception, so the waiting code
  // has to ask the tween if the difference matters.
  tween.Kill();
  headless.RunFrames(1);
  EXPECT_THAT(resumed, ElementsAre(11));
}

TEST_F(TweenTest, AwaitingAFinishedTweenGoesOnAtOnce) {
  Frames resumed;
  Tween tween = FloatTo(1.0f, 1.0);
  tween.Kill();
  world.Routines().Start(AwaitInRoutine(tween, headless.engine, resumed));
  // No frame has run yet: the routine reached its last line inside Start().
  EXPECT_THAT(resumed, ElementsAre(1));
  bool done = false;
  // The task runs at once when called, and as the tween is already over it never suspends.
  const engine::Task<void> task = AwaitInTask(tween, done);
  EXPECT_TRUE(done);
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TweenTest, TasksResumeThroughTheMainThreadQueue) {
  bool done = false;
  const engine::Task<void> task = AwaitInTask(FloatTo(1.0f, 0.5), done);
  headless.RunFrames(30);
  EXPECT_FALSE(done);
  // The tween is over on frame 30, and the resumption waits in the queue until frame 31.
  headless.RunFrames(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(task.IsCompleted());
}

}  // namespace
