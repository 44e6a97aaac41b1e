#include "engine/loop/next_frame_queue.h"

#include <utility>

#include "engine/log/logged_call.h"

namespace engine {

NextFrameQueue::NextFrameQueue(Engine& engine)
    : engine(engine), hook(engine.AddPhaseHook(FramePhase::Update, [this] { RunDue(); })) {}

NextFrameQueue::~NextFrameQueue() {
  engine.RemovePhaseHook(hook);
  // Dropping a job may end a coroutine whose unwinding queues another: that one lands in the
  // emptied member and goes with it.
  std::deque<Job> dropped = std::move(jobs);
  dropped.clear();
}

void NextFrameQueue::Enqueue(std::function<void()> job) {
  jobs.push_back(Job{engine.GetTime().frameCount, std::move(job)});
}

void NextFrameQueue::RunDue() {
  const std::int64_t frame = engine.GetTime().frameCount;
  while (!jobs.empty() && jobs.front().frame < frame) {
    std::function<void()> job = std::move(jobs.front().run);
    jobs.pop_front();
    CallLogged("Next-frame job", job);
  }
}

}  // namespace engine
