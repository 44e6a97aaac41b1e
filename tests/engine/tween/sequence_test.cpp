/*
 * Checks how a sequence lays tweens, intervals and callbacks on one timeline and plays them as a
 * unit. Each test builds a sequence, advances the headless engine by whole frames of 1/60 s, then
 * compares the tweened floats and a journal of callbacks stamped with their frames. A time in
 * seconds times 60 therefore gives the expected frame, so 0.75 s is frame 45. Layout has to be
 * finished before the first frame runs; the refusal table at the end covers late changes, bad
 * times and tweens that cannot be placed.
 */
#include "engine/tween/sequence.h"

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

#include "engine/scene/object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_engine.h"
#include "engine/tween/tween_error.h"
#include "engine/tween/tween_fixture.h"
#include "support/case_name.h"

namespace {

using engine::Ease;
using engine::KillMode;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using Frames = std::vector<std::int64_t>;
using ::testing::ElementsAre;

// Everything is public because the lambdas in the refusal table work on the fixture from outside
// the class.
class SequenceTest : public support::TweenFixture {
 public:
  // A straight tween of one of the test's floats.
  Tween Linear(float& target, float end, double duration) {
    // Both lambdas hold a reference to the target, so the float must live as long as frames are
    // run. The linear ease makes expected values plain proportions of time.
    return tweens
        .To<float>([&target] { return target; }, [&target](const float& v) { target = v; }, end,
                   duration)
        .SetEase(Ease::Linear);
  }

  // Notes "<what>@<frame>" when called.
  std::function<void()> Note(std::string what) {
    return [this, what = std::move(what)] {
      // During the first frame frameCount is still 0, so adding 1 makes the journal count frames
      // from 1. A callback run between frames, as by Complete(), is stamped with the frame that
      // would come next.
      journal.push_back(what + "@" + std::to_string(headless.engine.GetTime().frameCount + 1));
    };
  }

  std::vector<std::string> journal;
  float x = 0.0f;
  float y = 0.0f;
};

TEST_F(SequenceTest, PlacesAppendsJoinsInsertsAndCallbacksOnExactFrames) {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;
  Sequence sequence = tweens.CreateSequence();
  // The layout: a runs 0 to 0.5 and b joins it at 0, ending at 0.25 (frame 15). The interval moves
  // the end to 0.75, where the callback lands (frame 45). Insert puts c at 0.25 to 0.75 without
  // moving the end, so d runs 0.75 to 1.0 (frame 60).
  sequence.Append(Linear(a, 1.0f, 0.5).OnComplete(Note("a")))
      .Join(Linear(b, 1.0f, 0.25).OnComplete(Note("b")))
      .AppendInterval(0.25)
      .AppendCallback(Note("callback"))
      .Insert(0.25, Linear(c, 1.0f, 0.5).OnComplete(Note("c")))
      .Append(Linear(d, 1.0f, 0.25).OnComplete(Note("d")));
  sequence.OnComplete(Note("sequence"));
  EXPECT_DOUBLE_EQ(sequence.Duration(), 1.0);
  headless.RunFrames(15);
  // Frame 15 is exactly where c begins, so it must not have moved yet.
  EXPECT_EQ(c, 0.0f);
  headless.RunFrames(15);
  EXPECT_NEAR(a, 1.0f, 1e-6f);
  EXPECT_NEAR(c, 0.5f, 1e-4f);
  EXPECT_EQ(d, 0.0f);
  headless.RunFrames(40);
  // At frame 45 c completes before the callback runs, although it was added after it.
  EXPECT_THAT(journal, ElementsAre("b@15", "a@30", "c@45", "callback@45", "d@60", "sequence@60"));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, ALaterTweenStartsWhereTheEarlierOneEnded) {
  Sequence sequence = tweens.CreateSequence();
  sequence.Append(Linear(x, 1.0f, 0.5)).Append(Linear(x, 3.0f, 0.5));
  headless.RunFrames(45);
  // The second tween reads its start when its turn comes: from 1 to 3, half done, is 2. Had it
  // read x while the sequence was built, it would go from 0 to 3 and show 1.5.
  EXPECT_NEAR(x, 2.0f, 1e-4f);
  headless.RunFrames(15);
  EXPECT_FLOAT_EQ(x, 3.0f);
}

TEST_F(SequenceTest, RestartLoopsReplayTweensAndCallbacks) {
  Sequence sequence = tweens.CreateSequence();
  sequence.InsertCallback(0.0, Note("start"))
      .Append(Linear(x, 1.0f, 0.5))
      .AppendCallback(Note("end"))
      .SetLoops(3);
  EXPECT_DOUBLE_EQ(sequence.Duration(), 1.5);
  headless.RunFrames(45);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  headless.RunFrames(60);
  // The frame on a loop boundary belongs to the loop that ends: "end" runs at 30, and "start" of
  // the next loop follows at 31, although both lie at 0.5 s.
  EXPECT_THAT(journal,
              ElementsAre("start@1", "end@30", "start@31", "end@60", "start@61", "end@90"));
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayBackAndPassTheCallbacksAgain) {
  Sequence sequence = tweens.CreateSequence();
  sequence.Append(Linear(x, 1.0f, 0.5))
      .InsertCallback(0.25, Note("middle"))
      .AppendCallback(Note("end"))
      .SetLoops(2, LoopType::Yoyo);
  sequence.OnComplete(Note("sequence"));
  headless.RunFrames(45);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  headless.RunFrames(15);
  EXPECT_FLOAT_EQ(x, 0.0f);
  // The middle callback is passed at 0.25 s and again on the way back at 1.0 - 0.25 = 0.75 s
  // (frame 45). The one at the turning point runs once, not a second time as the way back begins.
  EXPECT_THAT(journal, ElementsAre("middle@15", "end@30", "middle@45", "sequence@60"));
}

TEST_F(SequenceTest, NestedSequencesPlayAsOneItem) {
  Sequence inner = tweens.CreateSequence();
  inner.Append(Linear(x, 1.0f, 0.25)).AppendCallback(Note("inner"));
  Sequence outer = tweens.CreateSequence();
  outer.AppendInterval(0.25).Append(inner).Append(Linear(y, 1.0f, 0.25).OnComplete(Note("y")));
  // The interval, the inner sequence and y take 0.25 s each, so the inner callback falls at 0.5 s
  // (frame 30) and y ends at frame 45.
  EXPECT_DOUBLE_EQ(outer.Duration(), 0.75);
  // Tweens and sequences placed inside another are not counted on their own; only the outermost
  // one is.
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  headless.RunFrames(51);
  EXPECT_THAT(journal, ElementsAre("inner@30", "y@45"));
}

TEST_F(SequenceTest, YoyoTakesNestedSequencesBackInReverse) {
  Sequence inner = tweens.CreateSequence();
  inner.Append(Linear(x, 1.0f, 0.5)).Append(Linear(x, 2.0f, 0.5));
  Sequence outer = tweens.CreateSequence();
  outer.Append(inner).SetLoops(2, LoopType::Yoyo);
  headless.RunFrames(60);
  EXPECT_FLOAT_EQ(x, 2.0f);
  // Going back, the inner items play last to first: x falls from 2 to 1 through the second tween,
  // then from 1 to 0 through the first. Each has to keep the start it read on the way out.
  headless.RunFrames(30);
  EXPECT_NEAR(x, 1.0f, 1e-4f);
  headless.RunFrames(15);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  headless.RunFrames(15);
  EXPECT_FLOAT_EQ(x, 0.0f);
}

TEST_F(SequenceTest, DelaysAndLoopsOfItsTweensCountInTheirLength) {
  Sequence sequence = tweens.CreateSequence();
  sequence.Append(Linear(x, 1.0f, 0.5).SetDelay(0.25).SetLoops(2)).AppendCallback(Note("after"));
  // The delay counts once and the loops multiply only the tween itself: 0.25 + 2 * 0.5 = 1.25 s,
  // which is frame 75.
  EXPECT_DOUBLE_EQ(sequence.Duration(), 1.25);
  sequence.SetLoops(2);
  EXPECT_DOUBLE_EQ(sequence.Duration(), 2.5);
  headless.RunFrames(75);
  EXPECT_THAT(journal, ElementsAre("after@75"));
}

TEST_F(SequenceTest, PrependIntervalMovesEverythingLater) {
  Sequence sequence = tweens.CreateSequence();
  // The shift applies to items already placed, the callback included: it moves from 0.5 s to 1.0
  // s, hence frame 60.
  sequence.Append(Linear(x, 1.0f, 0.5)).AppendCallback(Note("end")).PrependInterval(0.5);
  EXPECT_DOUBLE_EQ(sequence.Duration(), 1.0);
  headless.RunFrames(30);
  EXPECT_EQ(x, 0.0f);
  headless.RunFrames(30);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_THAT(journal, ElementsAre("end@60"));
}

TEST_F(SequenceTest, KillingATweenInsideLetsTheSequenceGoOn) {
  Tween move = Linear(x, 1.0f, 1.0);
  Sequence sequence = tweens.CreateSequence();
  sequence.Append(move).AppendCallback(Note("end"));
  headless.RunFrames(30);
  // The killed tween leaves x where it was, but its place on the timeline stays, so the callback
  // still waits for 1.0 s.
  move.Kill();
  headless.RunFrames(30);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_THAT(journal, ElementsAre("end@60"));
}

TEST_F(SequenceTest, ATweenInsideIsPlayedByItsSequence) {
  Tween move = Linear(x, 1.0f, 1.0);
  // The handle to the sequence is dropped at once, yet the sequence plays on: handles do not
  // decide how long it lives.
  tweens.CreateSequence().Append(move);
  // A nested tween has no clock of its own, so calls that would move or stop it separately are
  // refused. Kill() remains allowed, as the test above shows.
  EXPECT_THROW(move.Pause(), std::logic_error);
  EXPECT_THROW(move.Restart(), std::logic_error);
  EXPECT_THROW(move.Complete(), std::logic_error);
  headless.RunFrames(30);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, CompleteRunsWhatIsLeftAtOnce) {
  Sequence sequence = tweens.CreateSequence();
  sequence.Append(Linear(x, 1.0f, 0.5))
      .AppendCallback(Note("half"))
      .Append(Linear(y, 2.0f, 0.5))
      .AppendCallback(Note("end"));
  headless.RunFrames(10);
  // Runs the rest within the call, before another frame: both callbacks get stamp 11 because ten
  // frames are done.
  sequence.Complete();
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 2.0f);
  EXPECT_THAT(journal, ElementsAre("half@11", "end@11"));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, KillWithCompleteFromACallbackStopsTheSequenceThere) {
  Sequence sequence = tweens.CreateSequence();
  sequence.AppendCallback(Note("first"))
      .AppendInterval(0.5)
      .AppendCallback([&sequence] { sequence.Kill(); })
      .AppendCallback(Note("never"));
  headless.RunFrames(60);
  EXPECT_THAT(journal, ElementsAre("first@1"));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, StopsWhenAnObjectOfItsTweensIsDestroyed) {
  engine::Object& object = world.CreateObject("Mover");
  Sequence sequence = tweens.CreateSequence();
  sequence.Append(engine::TweenLocalPosition(object, {1.0f, 0.0f, 0.0f}, 0.5))
      .AppendCallback(Note("into the object"));
  headless.RunFrames(10);
  // Unlike killing a single tween, destroying a tweened object ends the whole sequence. Its later
  // callbacks may use that object, so they must not run.
  world.Destroy(object);
  headless.RunFrames(60);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, AZeroLengthSequenceCompletesAtOnce) {
  Sequence sequence = tweens.CreateSequence();
  sequence.AppendCallback(Note("callback")).Append(Linear(x, 3.0f, 0.0));
  sequence.OnComplete(Note("sequence"));
  // All of it happens on the first frame, items before the sequence's own completion; the two
  // further frames show that nothing runs twice.
  headless.RunFrames(3);
  EXPECT_EQ(x, 3.0f);
  EXPECT_THAT(journal, ElementsAre("callback@1", "sequence@1"));
}

struct LayoutRefusal {
  std::string_view name;
  // Gets the fixture and a fresh, empty sequence, and must end in a TweenError. Being a
  // std::function, it keeps the table const rather than constexpr.
  std::function<void(SequenceTest&, Sequence&)> change;
  std::string_view message;
};

void PrintTo(const LayoutRefusal& testCase, std::ostream* out) {
  *out << testCase.name;
}

// SequenceTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SequenceRefusalTest : public SequenceTest,
                            public ::testing::WithParamInterface<LayoutRefusal> {};

const LayoutRefusal kLayoutRefusals[] = {
    {"InTwoSequences",
     [](SequenceTest& test, Sequence& sequence) {
       const Tween tween = test.Linear(test.x, 1.0f, 1.0);
       test.tweens.CreateSequence().Append(tween);
       sequence.Append(tween);
     },
     "Sequence: the tween is in a sequence already"},
    {"Itself", [](SequenceTest&, Sequence& sequence) { sequence.Append(sequence); },
     "Sequence: a sequence cannot contain itself"},
    {"Endless",
     [](SequenceTest& test, Sequence& sequence) {
       // An endless tween has no end time, so nothing could be placed after it.
       sequence.Append(test.Linear(test.x, 1.0f, 1.0).SetLoops(-1));
     },
     "Sequence: a tween with endless loops cannot be placed in a sequence"},
    {"Killed",
     [](SequenceTest& test, Sequence& sequence) {
       Tween tween = test.Linear(test.x, 1.0f, 1.0);
       tween.Kill();
       sequence.Append(tween);
     },
     "Sequence: the tween was killed"},
    {"StartedTween",
     [](SequenceTest& test, Sequence&) {
       const Tween tween = test.Linear(test.x, 1.0f, 1.0);
       // One frame is enough to count as started, for a tween as for a sequence.
       test.headless.RunFrames(1);
       test.tweens.CreateSequence().Append(tween);
     },
     "Sequence: the tween has started playing"},
    {"StartedSequence",
     [](SequenceTest& test, Sequence& sequence) {
       sequence.AppendInterval(1.0);
       test.headless.RunFrames(1);
       sequence.AppendInterval(1.0);
     },
     "Sequence: a sequence that has started cannot change"},
    {"Nested",
     [](SequenceTest& test, Sequence& sequence) {
       test.tweens.CreateSequence().Append(sequence);
       sequence.AppendInterval(1.0);
     },
     "Sequence: a sequence inside another cannot change"},
    {"TimingOfANestedTween",
     [](SequenceTest& test, Sequence& sequence) {
       Tween tween = test.Linear(test.x, 1.0f, 1.0);
       sequence.Append(tween);
       // The refusal comes from the tween's own setter, which is why this message begins with
       // "Tween:". A new loop count would change a length the sequence has already used for its
       // layout.
       tween.SetLoops(2);
     },
     "Tween: a tween inside a sequence cannot change its timing"},
    {"Ease", [](SequenceTest&, Sequence& sequence) { sequence.SetEase(Ease::InQuad); },
     "Sequence: a sequence has no ease of its own; ease its tweens"},
    {"NaNInterval",
     [](SequenceTest&, Sequence& sequence) {
       sequence.AppendInterval(std::numeric_limits<double>::quiet_NaN());
     },
     "Sequence: the interval must be a finite number of seconds"},
    {"InfiniteInsert",
     [](SequenceTest& test, Sequence& sequence) {
       sequence.Insert(std::numeric_limits<double>::infinity(), test.Linear(test.x, 1.0f, 1.0));
     },
     "Sequence: the insert time must be a finite number of seconds"},
    {"EmptyTween", [](SequenceTest&, Sequence& sequence) { sequence.Append(Tween()); },
     "Sequence: the tween is empty"},
    {"EmptyCallback", [](SequenceTest&, Sequence& sequence) { sequence.AppendCallback({}); },
     "Sequence: the callback is empty"},
};

TEST_P(SequenceRefusalTest, RefusesWithAClearMessage) {
  Sequence sequence = tweens.CreateSequence();
  EXPECT_THROW(
      {
        try {
          GetParam().change(*this, sequence);
        } catch (const engine::TweenError& error) {
          // Compared as views, so the text is checked rather than the addresses. The rethrow lets
          // EXPECT_THROW check the type as well.
          EXPECT_EQ(std::string_view(error.what()), GetParam().message);
          throw;
        }
      },
      engine::TweenError);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SequenceRefusalTest, ::testing::ValuesIn(kLayoutRefusals),
                         support::CaseName());

}  // namespace
