#include "engine/scene/routine_runner.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/log/logged_call.h"
#include "engine/scene/object.h"

namespace engine {

RoutineRunner::RoutineRunner(Engine& engine)
    : engine(engine),
      inputHook(engine.AddPhaseHook(FramePhase::Input,
                                    [this] { frameStarted = this->engine.GetTime().frameCount; })),
      routinesHook(engine.AddPhaseHook(FramePhase::Routines, [this] { ResumeDue(); })) {}

RoutineRunner::~RoutineRunner() {
  engine.RemovePhaseHook(inputHook);
  engine.RemovePhaseHook(routinesHook);
  // Routines that their dying locals start are turned away.
  closing = true;
  StopAll();
}

RoutineHandle RoutineRunner::Start(Routine routine, Ref<Object> owner) {
  const bool hasOwner = !owner.GetHandle().IsNull();
  if (!routine.handle || closing || (hasOwner && !owner.IsAlive())) return {};
  auto made = std::make_unique<Entry>(Entry{nextId++, std::exchange(routine.handle, {}), owner});
  made->hasOwner = hasOwner;
  made->handle.promise().runner = this;
  Entry& entry = *made;
  entries.push_back(std::move(made));
  Resume(entry);
  return RoutineHandle{entry.id};
}

void RoutineRunner::Stop(RoutineHandle handle) {
  Entry* entry = Find(handle);
  if (entry == nullptr) return;
  // A frame cannot be destroyed while it runs.
  if (entry->executing) {
    entry->stopRequested = true;
    return;
  }
  Destroy(*entry);
}

void RoutineRunner::StopAll() {
  // By index: a dying routine's locals may start or stop routines.
  for (std::size_t index = 0; index < entries.size(); ++index) {
    Entry& entry = *entries[index];
    if (!entry.handle) continue;
    if (entry.executing) {
      entry.stopRequested = true;
      continue;
    }
    Destroy(entry);
  }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  return Find(handle) != nullptr;
}

std::size_t RoutineRunner::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(
      entries.begin(), entries.end(), [](const auto& entry) { return bool(entry->handle); }));
}

void RoutineRunner::ResumeDue() {
  const Time& time = engine.GetTime();
  // Routines started during the pass land past `count`; their waits end no sooner than next
  // frame anyway.
  const std::size_t count = entries.size();
  for (std::size_t index = 0; index < count; ++index) {
    Entry& entry = *entries[index];
    if (!entry.handle || entry.executing) continue;
    if (entry.hasOwner && !entry.owner.IsAlive()) {
      Destroy(entry);
      continue;
    }
    detail::RoutinePromise& promise = entry.handle.promise();
    if (time.frameCount < promise.earliestFrame) continue;
    if (promise.wait != nullptr && !promise.wait->IsReady(time)) continue;
    Resume(entry);
  }
  Sweep();
}

std::int64_t RoutineRunner::NextFrameIndex() const {
  const std::int64_t frame = engine.GetTime().frameCount;
  // Inside a frame the count is that frame's; between frames it is the next one's.
  return frameStarted == frame ? frame + 1 : frame;
}

RoutineRunner::Entry* RoutineRunner::Find(RoutineHandle handle) const {
  if (handle.IsNull()) return nullptr;
  for (const auto& entry : entries) {
    if (entry->id == handle.id) return entry->handle ? entry.get() : nullptr;
  }
  return nullptr;
}

void RoutineRunner::Resume(Entry& entry) {
  entry.executing = true;
  entry.handle.resume();
  entry.executing = false;
  if (entry.handle.done()) {
    if (const std::exception_ptr failure = entry.handle.promise().exception) {
      CallLogged("Routine", [&failure] { std::rethrow_exception(failure); });
    }
    Destroy(entry);
    return;
  }
  if (entry.stopRequested) Destroy(entry);
}

void RoutineRunner::Destroy(Entry& entry) {
  // Cleared first: the frame's destructors may ask about or stop this routine.
  std::exchange(entry.handle, {}).destroy();
}

void RoutineRunner::Sweep() {
  std::erase_if(entries, [](const auto& entry) { return !entry->handle && !entry->executing; });
}

}  // namespace engine
