/*
 * Repeats frames until a frame limit, the stop flag or a quit request ends the run. Each frame may
 * first block on outside work, then takes its step from the clock and ticks the engine with it.
 * With pacing on, a sleep fills what is left of the frame's time.
 */
#include "engine/loop/frame_runner.h"

#include <chrono>
#include <thread>

#include "engine/log/log.h"

namespace engine {

FrameRunner::FrameRunner(Engine& engine, IEngineClock& clock, FrameRunnerDef def)
    : engine(engine), clock(clock), def(def) {}

std::int64_t FrameRunner::Run() {
  std::int64_t framesRun = 0;
  while (!ShouldStop(framesRun)) {
    if (def.pacing == FramePacing::None) {
      RunFrame();
    } else {
      // Read before RunFrame, so that waiting and ticking both count towards the frame's length.
      const MonotonicTime frameStart = engine.WallClock().Now();
      RunFrame();
      PaceFrame(frameStart);
    }
    ++framesRun;
  }
  return framesRun;
}

void FrameRunner::RunFrame() {
  if (def.waitOnOutsideWork) WaitOnOutsideWork();
  engine.Tick(clock.NextFrameDelta(engine.TargetFrameRate()));
}

bool FrameRunner::ShouldStop(std::int64_t framesRun) const {
  // Tested before each frame, so a limit of 0 runs none.
  if (def.maxFrames && framesRun >= *def.maxFrames) return true;
  if (StopRequested()) return true;
  return engine.QuitRequested();
}

bool FrameRunner::StopRequested() const {
  return def.stopRequested != nullptr && def.stopRequested->load();
}

void FrameRunner::WaitOnOutsideWork() {
  // The common case, checked first: nothing outside is pending, so no clock read either.
  if (engine.OutsideWork().Pending() == 0) return;
  IWallClock& wallClock = engine.WallClock();
  MainThreadQueue& queue = engine.MainQueue();
  // A stop request ends the wait at once, not at the deadline of the work it waits on.
  while (queue.Pending() == 0 && !StopRequested()) {
    const auto next = engine.OutsideWork().NextToExpire(wallClock.Now());
    // All pending work is past its deadline, so frames go on although the tracker is not empty.
    if (!next) return;
    if (queue.WaitForPost(wallClock, next->deadline, def.stopRequested)) return;
    log::Warning("Stopped waiting for {}: its deadline passed", next->what);
  }
}

void FrameRunner::PaceFrame(MonotonicTime frameStart) {
  const auto frameLength = std::chrono::duration_cast<MonotonicClock::duration>(
      std::chrono::duration<double>(1.0 / engine.TargetFrameRate()));
  // The wake time is absolute: at 50 frames a second, 5 ms of work leaves 15 ms of sleep, and a
  // frame that ran over 20 ms does not sleep.
  std::this_thread::sleep_until(frameStart + frameLength);
}

}  // namespace engine
