#pragma once

#include <string>

#include "engine/random/random.h"
#include "engine/scene/world.h"

namespace engine {
class Resources;
}

namespace twindle {

// What the process hands the demos before their scene opens.
struct DemoEnvironment {
  // The run's streams, so that --seed reproduces a demo; seed 0's where no run provided them.
  engine::RandomStreams random{0};
  // The run's resources, the area --show-area names and the figure --show-figure names.
  engine::Resources* resources = nullptr;
  std::string areaId;
  std::string figureName;
  // The window --show-window names ("HomeWindow").
  std::string windowName;

  [[nodiscard]] static DemoEnvironment& Of(engine::World& world) {
    return world.Service<DemoEnvironment>();
  }
};

}  // namespace twindle
