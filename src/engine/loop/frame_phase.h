#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

// The order of work inside one frame.
enum class FramePhase {
  Input,
  TimersAndQueue,  // due real-time timers, then the main-thread queue
  Update,
  Routines,
  Tweens,
  Physics,
  LateUpdate,
  LateActions,
  DeferredDestroy,
  Render,
  Present,
};

inline constexpr std::array kFramePhases = {
    FramePhase::Input,      FramePhase::TimersAndQueue, FramePhase::Update,
    FramePhase::Routines,   FramePhase::Tweens,         FramePhase::Physics,
    FramePhase::LateUpdate, FramePhase::LateActions,    FramePhase::DeferredDestroy,
    FramePhase::Render,     FramePhase::Present,
};

[[nodiscard]] std::string_view FramePhaseName(FramePhase phase);

}  // namespace engine
