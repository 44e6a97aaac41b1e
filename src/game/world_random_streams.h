#pragma once

// The named random streams a world's views draw from. Each is made once from the run's streams
// and then drawn on, so that many short-lived views (every cube, every window) go on from one
// another's draws instead of each replaying the start of the stream.

#include <map>
#include <string>
#include <string_view>

#include "engine/random/random.h"

namespace engine {
class World;
}

namespace twindle {

class WorldRandomStreams {
 public:
  [[nodiscard]] static engine::RandomStream& Get(engine::World& world,
                                                 const engine::RandomStreams& streams,
                                                 std::string_view name);

 private:
  std::map<std::string, engine::RandomStream, std::less<>> made;
};

}  // namespace twindle
