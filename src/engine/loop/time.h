#pragma once

#include <cstdint>

namespace engine {

// Frame timing as game code reads it; only the engine's Tick changes it. Seconds throughout.
struct Time {
  double deltaTime = 0.0;          // scaled by timeScale
  double unscaledDeltaTime = 0.0;  // engine clock, unaffected by timeScale
  double timeScale = 1.0;
  double time = 0.0;                  // scaled game time since start
  double realtimeSinceStartup = 0.0;  // unscaled engine-clock time since start
  std::int64_t frameCount = 0;        // frames completed
};

}  // namespace engine
