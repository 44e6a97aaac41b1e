#pragma once

#include "di/signal.h"

namespace twindle {

// The game scene has loaded and announced itself.
class GameSceneLoaded final : public corvane::Signal<> {};
class GameStarted final : public corvane::Signal<> {};
class ReloadGameCompletely final : public corvane::Signal<> {};
class GameIsReloading final : public corvane::Signal<> {};

}  // namespace twindle
