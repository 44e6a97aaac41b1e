#pragma once

#include "engine/random/random.h"
#include "engine/scene/world.h"

namespace twindle {

// What the process hands the demos before their scene opens.
struct DemoEnvironment {
  // The run's streams, so that --seed reproduces a demo; seed 0's where no run provided them.
  engine::RandomStreams random{0};

  [[nodiscard]] static DemoEnvironment& Of(engine::World& world) {
    return world.Service<DemoEnvironment>();
  }
};

}  // namespace twindle
