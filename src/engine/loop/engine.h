#pragma once

// The frame loop. The engine advances only through Tick(delta); whoever owns it decides what a
// frame lasts (engine_clock.h) and whether to sleep between frames (frame_runner.h).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "engine/input/input.h"
#include "engine/loop/frame_phase.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/loop/outside_work.h"
#include "engine/loop/screen.h"
#include "engine/loop/time.h"
#include "engine/loop/timer_queue.h"
#include "engine/loop/wall_clock.h"

namespace engine {

struct PhaseHookId {
  std::uint64_t value = 0;
  bool operator==(const PhaseHookId&) const = default;
};

class Engine {
 public:
  static constexpr double kDefaultFrameRate = 60.0;

  explicit Engine(IWallClock& wallClock);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs one frame covering `unscaledDelta` seconds of engine-clock time through every phase.
  void Tick(double unscaledDelta);

  // Hooks of one phase run in the order they were added. A hook added while its phase runs
  // starts next frame; a removed one never runs again. A hook that throws is logged.
  PhaseHookId AddPhaseHook(FramePhase phase, std::function<void()> hook);
  void RemovePhaseHook(PhaseHookId id);

  // Real-time timer on the engine clock (unaffected by timeScale).
  TimerId After(double delaySeconds, std::function<void()> callback);

  [[nodiscard]] const Time& GetTime() const { return time; }
  void SetTimeScale(double scale);
  [[nodiscard]] double TargetFrameRate() const { return targetFrameRate; }
  void SetTargetFrameRate(double framesPerSecond);

  [[nodiscard]] TimerQueue& Timers() { return timers; }
  [[nodiscard]] MainThreadQueue& MainQueue() { return mainQueue; }
  [[nodiscard]] OutsideWorkTracker& OutsideWork() { return outsideWork; }
  [[nodiscard]] IWallClock& WallClock() { return wallClock; }
  // What is drawn on and what is pressed: the window's, or the headless defaults.
  [[nodiscard]] Screen& GetScreen() { return screen; }
  [[nodiscard]] const Screen& GetScreen() const { return screen; }
  // Applied in the Input phase, after its hooks (where the window's event pump runs).
  [[nodiscard]] Input& GetInput() { return input; }
  [[nodiscard]] const Input& GetInput() const { return input; }

  // The version the application shows its players ("1.4.0"); empty unless the process sets it.
  [[nodiscard]] const std::string& ApplicationVersion() const { return applicationVersion; }
  void SetApplicationVersion(std::string version) { applicationVersion = std::move(version); }

  // Ends the run after the current frame.
  void RequestQuit() { quitRequested = true; }
  [[nodiscard]] bool QuitRequested() const { return quitRequested; }

 private:
  struct Hook {
    PhaseHookId id;
    std::function<void()> run;
    bool removed = false;
  };

  void RunPhase(FramePhase phase);
  void RunHooks(FramePhase phase);

  IWallClock& wallClock;
  Time time;
  double targetFrameRate = kDefaultFrameRate;
  TimerQueue timers;
  MainThreadQueue mainQueue;
  OutsideWorkTracker outsideWork;
  Screen screen;
  Input input;
  // A deque keeps a running hook in place while it adds hooks to its own phase.
  std::array<std::deque<Hook>, kFramePhases.size()> hooks;
  // Set by RemovePhaseHook so that a phase sweeps its list only when something left it.
  std::array<bool, kFramePhases.size()> phasesWithRemovals{};
  std::uint64_t nextHookId = 1;
  std::string applicationVersion;
  bool quitRequested = false;
};

}  // namespace engine
