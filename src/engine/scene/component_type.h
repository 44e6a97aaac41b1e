#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Component;

struct ComponentType {
  // The registered name templates use, or the C++ name of an unregistered type.
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
  // False for types known only from AddComponent: templates cannot name them.
  bool registered = false;
};

}  // namespace engine
