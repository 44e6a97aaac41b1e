/*
 * Maps each frame phase to its text name.
 */
#include "engine/loop/frame_phase.h"

namespace engine {

std::string_view FramePhaseName(FramePhase phase) {
  // Without a default case, a compiler that checks enum switches can warn when a new phase has no
  // name here.
  switch (phase) {
    case FramePhase::Input: return "Input";
    case FramePhase::TimersAndQueue: return "TimersAndQueue";
    case FramePhase::Update: return "Update";
    case FramePhase::Routines: return "Routines";
    case FramePhase::Tweens: return "Tweens";
    case FramePhase::Physics: return "Physics";
    case FramePhase::LateUpdate: return "LateUpdate";
    case FramePhase::LateActions: return "LateActions";
    case FramePhase::DeferredDestroy: return "DeferredDestroy";
    case FramePhase::Render: return "Render";
    case FramePhase::Present: return "Present";
  }
  // Reached only by a value that is no enumerator, such as a cast integer.
  return "Unknown";
}

}  // namespace engine
