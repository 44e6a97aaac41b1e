/*
 * Keeps the named streams in a map held by a service of the world, so a stream's position lasts
 * between calls for that world.
 */
#include "game/world_random_streams.h"

#include "engine/scene/world.h"

namespace twindle {

engine::RandomStream& WorldRandomStreams::Get(engine::World& world,
                                              const engine::RandomStreams& streams,
                                              std::string_view name) {
  auto& made = world.Service<WorldRandomStreams>().made;
  if (const auto found = made.find(name); found != made.end()) return found->second;
  // Map nodes stay in place, so references handed out earlier survive this insertion.
  return made.emplace(std::string(name), streams.Stream(name)).first->second;
}

}  // namespace twindle
