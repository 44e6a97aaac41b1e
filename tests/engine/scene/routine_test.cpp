/*
 * Checks when coroutine routines resume, how they end and who destroys their frames. Small
 * routines wait on something and then write the frame number or a word into a container owned by
 * the test, while a guard object in some of them raises a flag when the coroutine frame is
 * destroyed. A test starts them through a runner or a world, runs headless frames and compares the
 * record. Frame numbers start at 0, and between frames the count already names the frame to come.
 * The routines keep references to the test's locals, so those must outlive any resumption.
 */
#include "engine/scene/routine.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/task_completion.h"
#include "engine/scene/object.h"
#include "engine/scene/routine_runner.h"
#include "engine/scene/scene_operation.h"
#include "engine/scene/world.h"
#include "support/case_name.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"
#include "support/set_on_exit.h"

namespace {

using engine::FramePhase;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::RoutineRunner;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitFrames;
using engine::WaitUntil;
using Frames = std::vector<std::int64_t>;

using support::SetOnExit;

// The wait is taken by value so that it lives in the coroutine frame; engine and frames are only
// referenced.
template <typename Wait>
Routine RecordAfter(Wait wait, const engine::Engine& engine, Frames& frames) {
  co_await std::move(wait);
  frames.push_back(engine.GetTime().frameCount);
}

Routine JournalRoutine(std::vector<std::string>& journal, bool& frameGone) {
  // Being a local of the coroutine, the guard is destroyed both when the body finishes and when a
  // suspended frame is destroyed, so the flag covers either ending.
  const SetOnExit guard(frameGone);
  journal.push_back("before");
  co_await NextFrame();
  journal.push_back("after");
}

Routine WaitLong(bool& frameGone) {
  const SetOnExit guard(frameGone);
  co_await WaitForSeconds{10.0};
}

// The handle is taken by reference because it does not exist yet when the routine is created:
// Start assigns it only after the body has reached its first wait. Stopping from inside lets the
// body run on to the next co_await, so "stopped" is written and "never" is not.
Routine StopSelf(RoutineRunner& runner, const RoutineHandle& self,
                 std::vector<std::string>& journal) {
  co_await NextFrame();
  runner.Stop(self);
  journal.push_back("stopped");
  co_await NextFrame();
  journal.push_back("never");
}

Routine Throw() {
  // Waiting first makes the exception leave the body during a frame and not inside the call to
  // Start.
  co_await NextFrame();
  throw std::runtime_error("broken level");
}

Routine StartAnother(RoutineRunner& runner, const engine::Engine& engine, Frames& frames) {
  co_await NextFrame();
  frames.push_back(engine.GetTime().frameCount);
  // Runs while the runner is resuming this routine, so a routine is added in the middle of the
  // runner's own pass.
  runner.Start(RecordAfter(WaitForSeconds{0.0}, engine, frames));
}

Routine CountChecks(int& checks, bool& ready, const engine::Engine& engine, Frames& frames) {
  // The captured references let the test flip ready between frames and count how often the
  // predicate is called.
  co_await WaitUntil{[&checks, &ready] {
    ++checks;
    return ready;
  }};
  frames.push_back(engine.GetTime().frameCount);
}

Routine CatchPredicateFailure(std::string& caught) {
  bool first = true;
  try {
    co_await WaitUntil{[&first] {
      // The first call returns false, so the routine really suspends; the second call, made in a
      // later frame, throws. The flag lives in the coroutine frame and so survives the suspension.
      if (std::exchange(first, false)) return false;
      throw std::runtime_error("no board");
    }};
  } catch (const std::runtime_error& error) {
    caught = error.what();
  }
}

Routine AwaitOperation(std::shared_ptr<engine::SceneOperation> operation,
                       const engine::Engine& engine, Frames& frames) {
  co_await operation;
  frames.push_back(engine.GetTime().frameCount);
}

Routine AwaitValue(engine::Task<int> task, const engine::Engine& engine,
                   std::vector<std::string>& journal) {
  try {
    // A failed task rethrows its exception here, which is why the await sits inside the try.
    const int value = co_await task;
    journal.push_back(std::to_string(value) + "@" + std::to_string(engine.GetTime().frameCount));
  } catch (const std::runtime_error& error) {
    journal.push_back(std::string(error.what()) + "@" +
                      std::to_string(engine.GetTime().frameCount));
  }
}

// Stands for anything a routine can poll, a tween say: the wait is over once the flag is up.
struct Flag {
  // A pointer, so copies of the Flag still see the test's variable change.
  const bool* up;
  [[nodiscard]] bool IsWaitOver() const { return *up; }
};

Routine AwaitFlag(Flag flag, const engine::Engine& engine, Frames& frames) {
  co_await flag;
  frames.push_back(engine.GetTime().frameCount);
}

// Starts `routine` from inside frame 0's Update phase.
void StartInFirstUpdate(support::HeadlessEngine& headless, RoutineRunner& runner, Routine routine) {
  // Holding the routine through a shared pointer keeps the lambda copyable and still lets its
  // const call operator move the routine out.
  auto pending = std::make_shared<Routine>(std::move(routine));
  headless.engine.AddPhaseHook(FramePhase::Update, [&headless, &runner, pending] {
    // The hook is called in later frames too; the check on frame 0 keeps it from moving out of the
    // same routine twice.
    if (headless.engine.GetTime().frameCount == 0) runner.Start(std::move(*pending));
  });
}

struct WaitCase {
  std::string name;
  // A factory and not a routine, because the test runs each case twice and needs a fresh coroutine
  // bound to that run's engine and record.
  std::function<Routine(const engine::Engine&, Frames&)> make;
  double timeScale;
  // The frame it resumes in when started before the first frame, and from frame 0's Update.
  std::int64_t fromBetweenFrames;
  // One higher than the value above in every case, since a start from within frame 0 no longer
  // gets that frame counted.
  std::int64_t fromFirstUpdate;
};

void PrintTo(const WaitCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

class RoutineWaitTest : public testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesInTheFrameItsWaitEnds) {
  const WaitCase& testCase = GetParam();
  for (const bool fromUpdate : {false, true}) {
    support::HeadlessEngine headless;
    headless.engine.SetTimeScale(testCase.timeScale);
    RoutineRunner runner(headless.engine);
    Frames frames;
    const std::int64_t expected =
        fromUpdate ? testCase.fromFirstUpdate : testCase.fromBetweenFrames;
    if (fromUpdate) {
      StartInFirstUpdate(headless, runner, testCase.make(headless.engine, frames));
    } else {
      runner.Start(testCase.make(headless.engine, frames));
    }

    // Frames count from 0, so expected + 1 frames are enough to resume; the two extra ones would
    // show a second resumption.
    headless.RunFrames(expected + 3);

    EXPECT_EQ(frames, Frames{expected}) << (fromUpdate ? "from Update" : "between frames");
  }
}

template <typename Wait>
std::function<Routine(const engine::Engine&, Frames&)> Recording(Wait wait) {
  // Captured by value and copied again on each call, so no two routines share a wait.
  return [wait](const engine::Engine& engine, Frames& frames) {
    return RecordAfter(wait, engine, frames);
  };
}

// A frame lasts 1/60 s, so one second covers frames 0 to 59 and resumes in 59; at half speed it
// takes 120 frames and resumes in 119, while the realtime wait ignores the scale and stays at 59.
// Zero, negative and NaN waits act like NextFrame: they neither resume at once nor hang.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    testing::Values(
        WaitCase{"NextFrame", Recording(NextFrame()), 1.0, 0, 1},
        WaitCase{"ThreeFrames", Recording(WaitFrames{3}), 1.0, 2, 3},
        WaitCase{"ZeroFrames", Recording(WaitFrames{0}), 1.0, 0, 1},
        WaitCase{"OneSecond", Recording(WaitForSeconds{1.0}), 1.0, 59, 60},
        WaitCase{"OneSecondAtHalfSpeed", Recording(WaitForSeconds{1.0}), 0.5, 119, 120},
        WaitCase{"OneRealSecondAtHalfSpeed", Recording(WaitForSecondsRealtime{1.0}), 0.5, 59, 60},
        WaitCase{"ZeroSeconds", Recording(WaitForSeconds{0.0}), 1.0, 0, 1},
        WaitCase{"NegativeSeconds", Recording(WaitForSeconds{-4.0}), 1.0, 0, 1},
        WaitCase{"NaNSeconds", Recording(WaitForSecondsRealtime{std::nan("")}), 1.0, 0, 1}),
    support::CaseName());

class RoutineRunnerTest : public testing::Test {
 protected:
  support::HeadlessEngine headless;
  // Takes the engine by reference, so headless must be declared first and is destroyed last.
  RoutineRunner runner{headless.engine};
  std::vector<std::string> journal;
  bool frameGone = false;
};

TEST_F(RoutineRunnerTest, RunsAtOnceUpToItsFirstWaitThenEnds) {
  const RoutineHandle handle = runner.Start(JournalRoutine(journal, frameGone));
  EXPECT_EQ(journal, std::vector<std::string>{"before"});
  EXPECT_TRUE(runner.IsRunning(handle));

  headless.RunFrames(1);

  EXPECT_EQ(journal, (std::vector<std::string>{"before", "after"}));
  EXPECT_FALSE(runner.IsRunning(handle));
  EXPECT_TRUE(frameGone);
  EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(RoutineRunnerTest, StopDestroysTheFrameAndItNeverResumes) {
  const RoutineHandle handle = runner.Start(JournalRoutine(journal, frameGone));

  runner.Stop(handle);

  // Already set before any frame runs: Stop destroys the suspended frame itself and does not leave
  // it to a later pass.
  EXPECT_TRUE(frameGone);
  EXPECT_FALSE(runner.IsRunning(handle));
  headless.RunFrames(2);
  EXPECT_EQ(journal, std::vector<std::string>{"before"});
}

TEST_F(RoutineRunnerTest, RoutineStoppingItselfEndsAtItsNextWait) {
  RoutineHandle self;
  self = runner.Start(StopSelf(runner, self, journal));

  headless.RunFrames(3);

  EXPECT_EQ(journal, std::vector<std::string>{"stopped"});
  EXPECT_FALSE(runner.IsRunning(self));
}

TEST_F(RoutineRunnerTest, ThrowingRoutineIsLoggedAndEnds) {
  support::LogCapture capture;
  const RoutineHandle handle = runner.Start(Throw());

  headless.RunFrames(2);

  // Exactly one entry after two frames: the failure is logged once and the routine is not resumed
  // again.
  EXPECT_EQ(capture.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"Routine failed: broken level"});
  EXPECT_FALSE(runner.IsRunning(handle));
}

TEST_F(RoutineRunnerTest, RoutineStartedDuringTheRoutinesPhaseFirstResumesNextFrame) {
  Frames frames;
  runner.Start(StartAnother(runner, headless.engine, frames));

  headless.RunFrames(3);

  // The outer routine resumes in frame 0 and starts the inner one there. Even a zero-second wait
  // is not picked up by the same pass, so the inner one records 1.
  EXPECT_EQ(frames, (Frames{0, 1}));
}

TEST_F(RoutineRunnerTest, DestroyingTheRunnerDestroysSuspendedRoutines) {
  {
    RoutineRunner shortLived(headless.engine);
    shortLived.Start(WaitLong(frameGone));
    headless.RunFrames(1);
    EXPECT_FALSE(frameGone);
  }
  EXPECT_TRUE(frameGone);
  // Runs the engine with the runner gone, which would fail if the engine still called into it.
  headless.RunFrames(1);
}

TEST_F(RoutineRunnerTest, WaitUntilLooksAtOnceThenOncePerFrame) {
  Frames frames;
  int checks = 0;
  bool ready = true;
  runner.Start(CountChecks(checks, ready, headless.engine, frames));
  // A predicate that is true at the start causes no suspension, so the body finishes inside Start,
  // before frame 0.
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(frames, Frames{0});

  ready = false;
  checks = 0;
  frames.clear();
  runner.Start(CountChecks(checks, ready, headless.engine, frames));
  headless.RunFrames(3);
  ready = true;
  headless.RunFrames(2);

  // One check inside Start, three in frames 0 to 2 and the successful one in frame 3 make five;
  // frame 4 adds none because the routine has ended.
  EXPECT_EQ(checks, 5);
  EXPECT_EQ(frames, Frames{3});
}

TEST_F(RoutineRunnerTest, PredicateThatThrowsThrowsInsideTheRoutine) {
  std::string caught;
  runner.Start(CatchPredicateFailure(caught));

  headless.RunFrames(1);

  EXPECT_EQ(caught, "no board");
}

TEST_F(RoutineRunnerTest, SceneOperationResumesTheRoutineOnceDone) {
  auto operation =
      std::make_shared<engine::SceneOperation>(engine::SceneOperationKind::Load, "Level");
  Frames frames;
  runner.Start(AwaitOperation(operation, headless.engine, frames));
  headless.engine.AddPhaseHook(FramePhase::Update, [this, operation] {
    // Completed during the Update of frame 2, and the routine still resumes in that same frame,
    // hence the 2 in the record.
    if (headless.engine.GetTime().frameCount == 2) operation->Complete();
  });

  headless.RunFrames(4);
  // Done already: no wait at all.
  runner.Start(AwaitOperation(operation, headless.engine, frames));

  EXPECT_EQ(frames, (Frames{2, 4}));
}

TEST_F(RoutineRunnerTest, PolledAwaitableResumesTheRoutineInTheFrameAfterItIsOver) {
  bool up = false;
  Frames frames;
  runner.Start(AwaitFlag(Flag{&up}, headless.engine, frames));
  headless.RunFrames(2);
  up = true;
  headless.RunFrames(2);
  // Over already: no wait at all.
  runner.Start(AwaitFlag(Flag{&up}, headless.engine, frames));

  // Frames 0 and 1 find the flag down and frame 2 finds it up. After four frames the second
  // routine runs straight through inside Start and records 4.
  EXPECT_EQ(frames, (Frames{2, 4}));
}

TEST_F(RoutineRunnerTest, TaskResumesTheRoutineInAFrameAfterItCompleted) {
  engine::TaskCompletion<int> byWorker;
  engine::TaskCompletion<int> failing;
  runner.Start(AwaitValue(byWorker.GetTask(), headless.engine, journal));
  runner.Start(AwaitValue(failing.GetTask(), headless.engine, journal));
  runner.Start(AwaitValue(engine::CompletedTask(7), headless.engine, journal));
  // Only the finished task lets its routine run through inside Start; the other two stay
  // suspended.
  EXPECT_EQ(journal, std::vector<std::string>{"7@0"});

  headless.RunFrames(1);
  // Joining makes sure the result is set before the next frame. The routine does not continue on
  // the worker thread but waits for frame 1, so the journal needs no lock.
  std::thread([&byWorker] { byWorker.SetResult(42); }).join();
  failing.SetException(std::make_exception_ptr(std::runtime_error("lost")));
  headless.RunFrames(1);

  EXPECT_EQ(journal, (std::vector<std::string>{"7@0", "42@1", "lost@1"}));
}

TEST(RoutineOwnerTest, RoutineEndsOnceItsOwnerIsGone) {
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::Object& owner = world.CreateObject("Owner");
  bool frameGone = false;
  const RoutineHandle handle = world.Routines().Start(WaitLong(frameGone), owner);
  headless.RunFrames(1);

  world.Destroy(owner);
  headless.RunFrames(1);
  // Destroying the owner does not end the routine in the same frame; the runner finds the owner
  // gone in the following one. The ten-second wait is far from over, so only the owner can be the
  // cause.
  EXPECT_FALSE(frameGone);
  headless.RunFrames(1);

  EXPECT_TRUE(frameGone);
  EXPECT_FALSE(world.Routines().IsRunning(handle));

  bool lateGone = false;
  std::vector<std::string> journal;
  engine::Object& gone = world.CreateObject("Gone");
  // The reference is taken while the object lives, and the frame run after Destroy lets the object
  // really go before Start sees it.
  const engine::Ref<engine::Object> goneRef(gone);
  world.Destroy(gone);
  headless.RunFrames(1);
  const RoutineHandle late = world.Routines().Start(JournalRoutine(journal, lateGone), goneRef);
  // With its owner gone the body is not even entered, so "before" is missing too.
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(world.Routines().IsRunning(late));
}

TEST(RoutineOwnerTest, WorldStopsItsRoutinesBeforeItsObjectsGo) {
  support::HeadlessEngine headless;
  bool frameGone = false;
  {
    engine::World world{headless.engine};
    world.Routines().Start(WaitLong(frameGone), world.CreateObject("Owner"));
    headless.RunFrames(1);
  }
  // One frame into a ten-second wait, only the end of the world can have destroyed the coroutine
  // frame.
  EXPECT_TRUE(frameGone);
}

}  // namespace
