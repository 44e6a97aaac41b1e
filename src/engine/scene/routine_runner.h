#pragma once

// Runs routines (routine.h) on the main thread: each starts at once and runs up to its first
// wait, then resumes in the Routines phase of the frame its wait ends in. A routine started
// during the Routines phase first resumes next frame. A routine that throws is logged
// ("Routine failed: <what>") and ends. Destroying the runner destroys every routine still
// suspended.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

namespace engine {

class Object;

struct RoutineHandle {
  std::uint64_t id = 0;

  [[nodiscard]] bool IsNull() const { return id == 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class RoutineRunner {
 public:
  explicit RoutineRunner(Engine& engine);
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // With an owner, the routine is destroyed at the first check after the owner is gone; a
  // routine whose owner is gone already never runs (the handle it gets is not running).
  RoutineHandle Start(Routine routine, Ref<Object> owner = {});
  // Destroys the routine's frame, running the destructors of its locals. A routine that stops
  // itself goes on to its next wait and is destroyed there.
  void Stop(RoutineHandle handle);
  void StopAll();
  [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
  [[nodiscard]] std::size_t RunningCount() const;

  // Resumes the routines whose waits are over (the Routines phase hook calls this).
  void ResumeDue();

  // For the waits: the first frame a wait that begins now may resume in.
  [[nodiscard]] std::int64_t NextFrameIndex() const;
  [[nodiscard]] const Time& GetTime() const { return engine.GetTime(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::coroutine_handle<detail::RoutinePromise> handle;
    Ref<Object> owner;
    bool hasOwner = false;
    bool executing = false;
    bool stopRequested = false;
  };

  [[nodiscard]] Entry* Find(RoutineHandle handle) const;
  void Resume(Entry& entry);
  static void Destroy(Entry& entry);
  void Sweep();

  Engine& engine;
  // Pointers stay put while routines start others during a pass.
  std::vector<std::unique_ptr<Entry>> entries;
  std::uint64_t nextId = 1;
  // Frame count when the current frame's Input phase began: tells a wait that begins between
  // frames (resumes in the very next one) from one that begins inside a frame.
  std::int64_t frameStarted = -1;
  bool closing = false;
  PhaseHookId inputHook;
  PhaseHookId routinesHook;
};

}  // namespace engine
