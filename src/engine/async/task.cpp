/*
 * Settles the hand-off between a task's waiter, its completing coroutine and its owner through one
 * atomic word. Register, Unregister and Detach change it by compare-and-swap, so each either takes
 * effect before Complete or finds that completion came first. Whichever of Complete and Detach
 * comes second reports that the frame must be freed.
 */
#include "engine/async/task.h"

#include "engine/log/log.h"
#include "engine/log/logged_call.h"

namespace engine {

namespace detail {

namespace {

bool IsCancellation(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const TaskCancelledError&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void ReportUnobservedFailure(const std::exception_ptr& failure) noexcept {
  if (IsCancellation(failure)) return;
  try {
    log::Error("Unobserved failure in a task: {}", DescribeException(failure));
  } catch (...) {
    // Called from a destructor: a log line that cannot be made is dropped.
  }
}

static_assert(alignof(TaskWaiter) > 2, "waiter addresses keep the two flag bits free");

bool TaskState::Register(TaskWaiter& waiter) {
  const auto address = reinterpret_cast<std::uintptr_t>(&waiter);
  std::uintptr_t expected = 0;
  if (word.compare_exchange_strong(expected, address, std::memory_order_acq_rel,
                                   std::memory_order_acquire)) {
    return true;
  }
  // The failed exchange left the word's value in expected: 1 means completed, so the caller need
  // not suspend; anything else is refused.
  if (expected == kCompleted) return false;
  throw std::logic_error("Task: it is awaited already");
}

bool TaskState::Unregister(TaskWaiter& waiter) noexcept {
  const auto address = reinterpret_cast<std::uintptr_t>(&waiter);
  std::uintptr_t current = word.load(std::memory_order_acquire);
  // The detached flag is masked for the comparison and written back, so removing the waiter keeps
  // an owner's earlier Detach.
  while ((current & ~kDetached) == address) {
    if (word.compare_exchange_weak(current, current & kDetached, std::memory_order_acq_rel,
                                   std::memory_order_acquire)) {
      return true;
    }
  }
  return false;
}

bool TaskState::Complete() noexcept {
  const std::uintptr_t previous = word.exchange(kCompleted, std::memory_order_acq_rel);
  const bool detached = (previous & kDetached) != 0;
  // Only locals are used from here on: the waiter may resume in place and free the frame holding
  // this word.
  if (auto* waiter = reinterpret_cast<TaskWaiter*>(previous & ~kFlags)) waiter->OnTaskCompleted();
  return detached;
}

bool TaskState::Detach() noexcept {
  std::uintptr_t current = word.load(std::memory_order_acquire);
  while (true) {
    if (current == kCompleted) return true;
    if (word.compare_exchange_weak(current, current | kDetached, std::memory_order_acq_rel,
                                   std::memory_order_acquire)) {
      return false;
    }
  }
}

}  // namespace detail

Task<void> CompletedTask() {
  co_return;
}

}  // namespace engine
