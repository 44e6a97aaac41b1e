#pragma once

namespace engine {
class World;
}

namespace corvane {

class Injector;

// From now on every component made in the world that is IInjectable has its injection points
// filled before it wakes, as the application context does for the game. The injector must
// outlive the hook; clear it with world.SetComponentCreatedHook({}).
void InjectCreatedComponents(engine::World& world, Injector& injector);

}  // namespace corvane
