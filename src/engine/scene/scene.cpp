/*
 * Defines constructor and destructor where Object is a complete type, as destroying the roots
 * requires.
 */
#include "engine/scene/scene.h"

#include "engine/scene/object.h"

namespace engine {

Scene::Scene(std::string name) : name(std::move(name)) {}

Scene::~Scene() = default;

}  // namespace engine
