#pragma once

#include "di/signal.h"
#include "levels/level.h"

namespace twindle {

// The level to load, and the level once it is in place.
class PrepareLevel final : public corvane::Signal<Level> {};
class LevelReadyToStart final : public corvane::Signal<Level> {};

}  // namespace twindle
