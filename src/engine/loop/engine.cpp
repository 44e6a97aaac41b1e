#include "engine/loop/engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/log/logged_call.h"

namespace engine {

namespace {

std::size_t IndexOf(FramePhase phase) {
  return static_cast<std::size_t>(phase);
}

// "Frame phase Update" and the rest, made once so that running a hook formats nothing.
const std::array<std::string, kFramePhases.size()>& PhaseLabels() {
  static const auto labels = [] {
    std::array<std::string, kFramePhases.size()> made;
    for (const FramePhase phase : kFramePhases) {
      made[IndexOf(phase)] = fmt::format("Frame phase {}", FramePhaseName(phase));
    }
    return made;
  }();
  return labels;
}

}  // namespace

Engine::Engine(IWallClock& wallClock) : wallClock(wallClock) {}

void Engine::Tick(double unscaledDelta) {
  const double delta = std::isfinite(unscaledDelta) ? std::max(unscaledDelta, 0.0) : 0.0;
  time.unscaledDeltaTime = delta;
  time.deltaTime = delta * time.timeScale;
  time.realtimeSinceStartup += delta;
  time.time += time.deltaTime;
  for (const FramePhase phase : kFramePhases)
    RunPhase(phase);
  ++time.frameCount;
}

PhaseHookId Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  const PhaseHookId id{nextHookId++};
  hooks[IndexOf(phase)].push_back(Hook{id, std::move(hook)});
  return id;
}

void Engine::RemovePhaseHook(PhaseHookId id) {
  for (std::size_t phase = 0; phase < hooks.size(); ++phase) {
    for (auto& hook : hooks[phase]) {
      // Flagged rather than erased: the phase may be running this very hook.
      if (hook.id != id) continue;
      hook.removed = true;
      phasesWithRemovals[phase] = true;
    }
  }
}

TimerId Engine::After(double delaySeconds, std::function<void()> callback) {
  return timers.Schedule(time.realtimeSinceStartup, delaySeconds, std::move(callback));
}

void Engine::SetTimeScale(double scale) {
  time.timeScale = std::isfinite(scale) ? std::max(scale, 0.0) : 1.0;
}

void Engine::SetTargetFrameRate(double framesPerSecond) {
  targetFrameRate = std::isfinite(framesPerSecond) && framesPerSecond >= 1.0 ? framesPerSecond
                                                                             : kDefaultFrameRate;
}

void Engine::RunPhase(FramePhase phase) {
  if (phase == FramePhase::TimersAndQueue) {
    timers.RunDue(time.realtimeSinceStartup);
    mainQueue.RunPending();
  }
  RunHooks(phase);
  // After the hooks, so that events the window's pump read this frame count this frame.
  if (phase == FramePhase::Input) input.ProcessFrame(time.realtimeSinceStartup);
}

void Engine::RunHooks(FramePhase phase) {
  auto& phaseHooks = hooks[IndexOf(phase)];
  if (phaseHooks.empty()) return;
  // Hooks added during the phase land past `count` and wait for the next frame.
  const std::size_t count = phaseHooks.size();
  for (std::size_t index = 0; index < count; ++index) {
    Hook& hook = phaseHooks[index];
    if (hook.removed) continue;
    CallLogged(PhaseLabels()[IndexOf(phase)], hook.run);
  }
  if (!std::exchange(phasesWithRemovals[IndexOf(phase)], false)) return;
  std::erase_if(phaseHooks, [](const Hook& hook) { return hook.removed; });
}

}  // namespace engine
