/*
 * Checks coroutine tasks and the completion handles that settle them from outside a coroutine. The
 * small coroutines below take most inputs by reference, so a test can look at a task before and
 * after it is settled. With a headless engine, an await begun on the main thread is continued from
 * the main queue when RunFrames is called, and one begun on another thread is continued by the
 * workers, which the test drains itself. A failure stays stored in its task until Result or an
 * await rethrows it; the parameterised suite checks what is logged when neither happens.
 */
#include "engine/async/task.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/async_runtime.h"
#include "engine/async/task_completion.h"
#include "support/case_name.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"
#include "support/set_on_exit.h"

namespace {

using engine::Task;
using engine::TaskCompletion;
using testing::StrEq;
using testing::ThrowsMessage;

using support::SetOnExit;

// The coroutine frame keeps the references, not copies, so the journal and `left` must outlive the
// suspended call.
Task<int> Sum(std::vector<std::string>& journal, Task<int>& left, int right) {
  journal.push_back("started");
  const int value = co_await left;
  journal.push_back("resumed");
  co_return value + right;
}

Task<int> Fail(std::string message) {
  throw std::runtime_error(message);
  // Never reached, but a co_return is what makes this a coroutine. Without it the exception would
  // leave the call itself instead of being stored in the task.
  co_return 0;
}

Task<long> AwaitFinishedTasks(int count) {
  long total = 0;
  for (int index = 0; index < count; ++index)
    total += co_await engine::CompletedTask(1);
  // Each await yields 1, so the total equals the number of awaits that completed.
  co_return total;
}

Task<void> Append(Task<int>& task, std::vector<int>& journal) {
  journal.push_back(co_await task);
}

Task<std::thread::id> ThreadAfter(Task<int>& task) {
  co_await task;
  // Evaluated after the await, so it names the thread the continuation runs on, not the one that
  // called.
  co_return std::this_thread::get_id();
}

Task<void> FinishAfter(Task<int>& task, bool& finished, bool& frameGone) {
  // The guard lives in the coroutine frame, so its flag tells the test when the frame's locals
  // were destroyed, separately from `finished`.
  const SetOnExit guard(frameGone);
  co_await task;
  finished = true;
}

Task<std::unique_ptr<int>> MakeBox(int value) {
  co_return std::make_unique<int>(value);
}

// The task is taken by value and lives in this frame. A unique_ptr cannot be copied, so the await
// has to move it out of the task.
Task<int> Unbox(Task<std::unique_ptr<int>> box) {
  const std::unique_ptr<int> value = co_await box;
  co_return *value;
}

Task<void> AwaitEmpty() {
  Task<int> empty;
  // The throw happens inside this coroutine, so it ends up in the returned task and not at the
  // caller.
  co_await empty;
}

Task<void> ThrowNonStandard() {
  throw 7;
  co_return;
}

Task<void> CatchFailure(Task<int>& task) {
  try {
    // The await rethrows the stored failure here. Swallowing it lets the returned task succeed and
    // counts as having seen the failure.
    co_await task;
  } catch (const std::runtime_error&) {
  }
}

struct UnobservedCase {
  const char* name;
  // Makes tasks and lets go of them.
  std::function<void()> drop;
  // Expected Error texts in order; an empty list means that nothing may be logged at that level.
  std::vector<std::string> errors;

  // GoogleTest finds this by argument-dependent lookup and prints the name instead of the object's
  // bytes.
  friend void PrintTo(const UnobservedCase& testCase, std::ostream* out) { *out << testCase.name; }
};

const UnobservedCase kUnobservedCases[] = {
    {"DroppedAfterFailing",
     [] { const Task<int> failed = Fail("no level"); },
     {"Unobserved failure in a task: no level"}},
    {"DroppedBeforeFailing",
     [] {
       TaskCompletion<int> completion;
       { const Task<int> dropped = completion.GetTask(); }
       // The only task handle has gone by now, so the failure arrives when nobody is left to ask
       // for it.
       completion.SetException(std::make_exception_ptr(std::runtime_error("fetch failed")));
     },
     {"Unobserved failure in a task: fetch failed"}},
    {"NotAStandardException",
     [] { const Task<void> failed = ThrowNonStandard(); },
     {"Unobserved failure in a task: an exception that is not a std::exception"}},
    {"ResultAskedFor",
     [] {
       Task<int> failed = Fail("seen");
       EXPECT_THROW((void)failed.Result(), std::runtime_error);
     },
     {}},
    {"Awaited",
     [] {
       Task<int> failed = Fail("caught");
       // `failed` has already completed, so the catcher runs to its end within this call and needs
       // no engine.
       const Task<void> catcher = CatchFailure(failed);
     },
     {}},
    {"Cancelled",
     [] {
       TaskCompletion<int> completion;
       // Locals go in reverse order: first the task, then the completion. The completion leaves
       // without a result, which cancels a task nobody holds, and that is not reported as an
       // error.
       const Task<int> dropped = completion.GetTask();
     },
     {}},
    {"Succeeded", [] { const Task<int> done = engine::CompletedTask(1); }, {}},
};

class UnobservedFailureTest : public testing::TestWithParam<UnobservedCase> {};

TEST_P(UnobservedFailureTest, IsLoggedOnlyWhenNobodySawIt) {
  // Must exist before the case runs. Nothing is pumped afterwards, so the failure has to be logged
  // before drop() returns.
  const support::LogCapture capture;

  GetParam().drop();

  EXPECT_EQ(capture.Texts(engine::LogLevel::Error), GetParam().errors);
  EXPECT_TRUE(capture.Texts(engine::LogLevel::Warning).empty());
}

INSTANTIATE_TEST_SUITE_P(Tasks, UnobservedFailureTest, testing::ValuesIn(kUnobservedCases),
                         support::CaseName());

TEST(TaskTest, RunsAtOnceUpToItsFirstSuspension) {
  support::HeadlessEngine headless;
  TaskCompletion<int> completion;
  Task<int> left = completion.GetTask();
  std::vector<std::string> journal;

  Task<int> sum = Sum(journal, left, 2);
  // The body ran inside the call up to the await, so the first entry is there although `left` has
  // no result.
  EXPECT_EQ(journal, std::vector<std::string>{"started"});
  EXPECT_FALSE(sum.IsCompleted());

  completion.SetResult(40);
  // Setting the result only queues the continuation; this frame runs it, giving 40 + 2 = 42.
  headless.RunFrames(1);

  ASSERT_TRUE(sum.IsCompleted());
  EXPECT_EQ(sum.Result(), 42);
  EXPECT_EQ(journal, (std::vector<std::string>{"started", "resumed"}));
}

TEST(TaskTest, StoresWhatItThrowsAndRethrowsFromResult) {
  Task<int> failed = Fail("no level");

  ASSERT_TRUE(failed.IsCompleted());
  EXPECT_THAT([&] { (void)failed.Result(); }, ThrowsMessage<std::runtime_error>(StrEq("no level")));
}

TEST(TaskTest, ResultBeforeCompletionAndAwaitingAnEmptyTaskThrow) {
  TaskCompletion<int> completion;
  Task<int> pending = completion.GetTask();
  EXPECT_THAT(
      [&] { (void)pending.Result(); },
      ThrowsMessage<std::logic_error>(StrEq("Task: the result was asked for before it completed")));

  // Awaiting an empty task throws instead of suspending, so this task is complete as soon as the
  // call returns.
  Task<void> awaitingEmpty = AwaitEmpty();
  ASSERT_TRUE(awaitingEmpty.IsCompleted());
  EXPECT_THAT([&] { awaitingEmpty.Result(); },
              ThrowsMessage<std::logic_error>(StrEq("Task: awaiting an empty task")));
}

TEST(TaskTest, AMillionAwaitsOfFinishedTasksNeverSuspend) {
  // Each await must go through await_ready: a resumption per await would nest a million deep.
  Task<long> total = AwaitFinishedTasks(1'000'000);

  ASSERT_TRUE(total.IsCompleted());
  EXPECT_EQ(total.Result(), 1'000'000);
}

TEST(TaskTest, MainThreadContinuationsArePostedInCompletionOrder) {
  support::HeadlessEngine headless;
  TaskCompletion<int> first;
  TaskCompletion<int> second;
  Task<int> firstTask = first.GetTask();
  Task<int> secondTask = second.GetTask();
  std::vector<int> journal;
  Task<void> awaitingFirst = Append(firstTask, journal);
  Task<void> awaitingSecond = Append(secondTask, journal);

  // Settled in the opposite order to the awaits, so {2, 1} shows completion order; queueing by
  // await order would give {1, 2}.
  second.SetResult(2);
  first.SetResult(1);

  EXPECT_TRUE(journal.empty());
  // Both continuations wait in the queue, so neither ran inside SetResult.
  EXPECT_EQ(headless.engine.MainQueue().Pending(), 2u);
  headless.RunFrames(1);
  EXPECT_EQ(journal, (std::vector<int>{2, 1}));
  EXPECT_TRUE(awaitingFirst.IsCompleted());
  EXPECT_TRUE(awaitingSecond.IsCompleted());
}

struct OffMainCompletionCase {
  const char* name;
  // A plain function pointer, so the case lambdas cannot capture and get the completion as an
  // argument.
  void (*complete)(TaskCompletion<int>& completion);

  friend void PrintTo(const OffMainCompletionCase& testCase, std::ostream* out) {
    *out << testCase.name;
  }
};

const OffMainCompletionCase kOffMainCompletionCases[] = {
    // A timer, a download or a process reaper: its thread must not run the continuation.
    {"OnAnotherThread",
     [](TaskCompletion<int>& completion) {
       std::thread([&completion] { completion.SetResult(7); }).join();
     }},
    {"OnTheMainThread", [](TaskCompletion<int>& completion) { completion.SetResult(7); }},
    // Already on the pool: the continuation goes on in place.
    {"InAPoolJob",
     [](TaskCompletion<int>& completion) {
       // The job runs later, so it holds its own copy of the completion, which settles the same
       // task. `mutable` makes that copy non-const.
       engine::AsyncRuntime::Current()->PostToThreadPool(
           [completion]() mutable { completion.SetResult(7); });
     }},
};

class OffMainContinuationTest : public testing::TestWithParam<OffMainCompletionCase> {};

TEST_P(OffMainContinuationTest, ResumesOnThePool) {
  support::HeadlessEngine headless;
  TaskCompletion<int> completion;
  Task<int> task = completion.GetTask();
  Task<std::thread::id> awaiting;
  // The await has to begin off the main thread, since that is what sends the continuation to the
  // pool. The join makes `awaiting` readable here.
  std::thread([&] { awaiting = ThreadAfter(task); }).join();

  GetParam().complete(completion);
  EXPECT_FALSE(awaiting.IsCompleted());

  std::thread::id pool;
  std::size_t ran = 0;
  // The headless workers run nothing until told to, so this thread plays the pool and its id is
  // the one expected below.
  std::thread([&] {
    pool = std::this_thread::get_id();
    ran = headless.workers.RunAll();
  }).join();

  // In the first two cases the single job is the continuation. In InAPoolJob it is the SetResult
  // job, with the continuation run inside it; posting the continuation again would make this 2.
  EXPECT_EQ(ran, 1u);
  ASSERT_TRUE(awaiting.IsCompleted());
  EXPECT_EQ(awaiting.Result(), pool);
  EXPECT_EQ(headless.engine.MainQueue().Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Completions, OffMainContinuationTest,
                         testing::ValuesIn(kOffMainCompletionCases), support::CaseName());

TEST(TaskTest, TaskDroppedBeforeCompletingFinishesAndFreesItsFrame) {
  support::HeadlessEngine headless;
  TaskCompletion<int> completion;
  Task<int> task = completion.GetTask();
  bool finished = false;
  bool frameGone = false;
  { Task<void> dropped = FinishAfter(task, finished, frameGone); }
  // Letting go of the handle must not destroy the suspended frame, which still has work to do.
  EXPECT_FALSE(frameGone);

  completion.SetResult(1);
  headless.RunFrames(1);

  EXPECT_TRUE(finished);
  EXPECT_TRUE(frameGone);
}

TEST(TaskTest, MoveOnlyResultsAreMovedOutByTheAwait) {
  Task<int> unboxed = Unbox(MakeBox(5));

  ASSERT_TRUE(unboxed.IsCompleted());
  EXPECT_EQ(unboxed.Result(), 5);
}

TEST(TaskCompletionTest, FirstSetWinsAndLaterOnesReturnFalse) {
  TaskCompletion<int> byResult;
  Task<int> resultTask = byResult.GetTask();
  EXPECT_TRUE(byResult.SetResult(1));
  // A late set returns false and leaves the stored outcome alone, so the result stays 1 after both
  // this and the exception.
  EXPECT_FALSE(byResult.SetResult(2));
  EXPECT_FALSE(byResult.SetException(std::make_exception_ptr(std::runtime_error("late"))));
  EXPECT_EQ(resultTask.Result(), 1);

  TaskCompletion<void> byException;
  Task<void> failedTask = byException.GetTask();
  EXPECT_TRUE(byException.SetException(std::make_exception_ptr(std::runtime_error("refused"))));
  EXPECT_FALSE(byException.SetResult());
  EXPECT_THAT([&] { failedTask.Result(); }, ThrowsMessage<std::runtime_error>(StrEq("refused")));
}

TEST(TaskCompletionTest, ResultSetBeforeTheTaskIsTakenIsThereAtOnce) {
  TaskCompletion<std::string> completion;
  completion.SetResult("ready");

  Task<std::string> task = completion.GetTask();

  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), "ready");
  // The task can be taken only once, even though the completion has already been settled.
  EXPECT_THAT([&] { (void)completion.GetTask(); },
              ThrowsMessage<std::logic_error>(StrEq("TaskCompletion: the task was taken already")));
}

TEST(TaskCompletionTest, LastCopyGoingWithoutAResultFailsTheTask) {
  Task<int> task;
  {
    TaskCompletion<int> completion;
    task = completion.GetTask();
    // The copy is destroyed first, with `completion` still alive. The task fails when the second
    // of the two goes, at the end of this scope.
    const TaskCompletion<int> copy = completion;
  }

  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THAT([&] { (void)task.Result(); },
              ThrowsMessage<engine::TaskCancelledError>(
                  StrEq("TaskCompletion: dropped before a result was set")));
}

TEST(TaskCompletionTest, ExactlyOneOfManyRacingSettersWins) {
  TaskCompletion<int> completion;
  Task<int> task = completion.GetTask();
  // Ints, because each thread writes its own element. A vector<bool> packs neighbours into shared
  // storage, and those writes would race.
  std::vector<int> wins(8, 0);
  std::vector<std::thread> setters;
  for (int index = 0; index < 8; ++index) {
    setters.emplace_back([&completion, &wins, index] {
      wins[static_cast<std::size_t>(index)] = completion.SetResult(index);
    });
  }
  for (auto& setter : setters)
    setter.join();

  ASSERT_EQ(std::count(wins.begin(), wins.end(), 1), 1);
  const auto winner = std::find(wins.begin(), wins.end(), 1) - wins.begin();
  // Each setter offers its own index, so if setter 3 won, element 3 is 1 and the result must be 3.
  EXPECT_EQ(task.Result(), winner);
}

}  // namespace
