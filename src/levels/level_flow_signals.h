#pragma once

#include "di/signal.h"
#include "levels/level.h"

namespace twindle {

// The steps of a level's life. Gameplay dispatches the "-ing" end signals; the level windows'
// buttons dispatch the ones that move the flow on.
class SwitchingToHome final : public corvane::Signal<> {};
class LevelStarting final : public corvane::Signal<> {};
class LevelStarted final : public corvane::Signal<> {};
class LevelCompleting final : public corvane::Signal<> {};
class LevelCompleted final : public corvane::Signal<> {};
class LevelFailing final : public corvane::Signal<> {};
class LevelFailed final : public corvane::Signal<> {};
class LevelEnded final : public corvane::Signal<> {};
class LevelRestarting final : public corvane::Signal<> {};

// The level to place under the home screen or before a start, and the same level once placed.
class PrepareLevel final : public corvane::Signal<Level> {};
class LevelReadyToStart final : public corvane::Signal<Level> {};

}  // namespace twindle
