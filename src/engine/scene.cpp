#include "engine/scene.h"

#include "engine/object.h"

namespace engine {

// Moves the given string into the scene's own name.
Scene::Scene(std::string name) : name(std::move(name)) {}

Scene::~Scene() = default;

}  // namespace engine
