#pragma once

// Jobs for a later frame, run in the frame's Update phase (main thread). Each job is stamped
// with the frame count when it is queued; a frame runs, in queue order, every job queued in an
// earlier frame and stops at the first one of its own, so a job queued while the queue is worked
// through waits for a later frame.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "engine/loop/engine.h"

namespace engine {

class NextFrameQueue {
 public:
  explicit NextFrameQueue(Engine& engine);
  ~NextFrameQueue();
  NextFrameQueue(const NextFrameQueue&) = delete;
  NextFrameQueue& operator=(const NextFrameQueue&) = delete;

  // Main thread.
  void Enqueue(std::function<void()> job);
  // Runs the jobs of earlier frames (the Update hook calls this). A job that throws is logged.
  void RunDue();

  [[nodiscard]] std::size_t Pending() const { return jobs.size(); }

 private:
  struct Job {
    std::int64_t frame;
    std::function<void()> run;
  };

  Engine& engine;
  std::deque<Job> jobs;
  PhaseHookId hook;
};

}  // namespace engine
