#pragma once

// Runs actions in a later frame. Each action is stamped with the frame count when it is queued;
// the per-frame update, in the Update phase, runs in queue order every action queued in an
// earlier frame and stops at the first one of the current frame, so an action queued while the
// queue is worked through waits for a later frame. AsyncTools::Initialize wires the update.

#include <functional>

namespace corvane {

class NextFrameHelper {
 public:
  // Main thread. Throws std::logic_error before AsyncTools::Initialize.
  static void Enqueue(std::function<void()> action);
};

}  // namespace corvane
