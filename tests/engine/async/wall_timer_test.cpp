/*
 * Checks that a wall timer can be shut down while one of its callbacks is still blocked.
 */
#include "engine/async/wall_timer.h"

#include <chrono>
#include <future>

#include <gtest/gtest.h>

#include "support/manual_wall_clock.h"

namespace {

using namespace std::chrono_literals;

TEST(WallTimerTest, ShutdownDoesNotWaitForACallbackThatIsStuck) {
  support::ManualWallClock clock;
  engine::WallTimer timer(clock);
  std::promise<void> entered;
  std::promise<void> release;
  std::promise<void> left;
  timer.Schedule(clock.Now() + 1s, [&entered, &left, released = release.get_future().share()] {
    entered.set_value();
    released.wait();
    left.set_value();
  });
  entered.get_future().wait();

  // The callback is held on `released` here, so a Shutdown that waited for it would never return.
  timer.Shutdown();

  release.set_value();
  left.get_future().wait();
}

}  // namespace
