#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

// A named set of root objects, loaded from a scene file or made at run time. The world owns
// scenes; a scene pointer stays valid until the scene has unloaded.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] const std::string& Name() const { return name; }
  [[nodiscard]] const std::vector<std::unique_ptr<Object>>& Roots() const { return roots; }
  // False from the moment an unload starts.
  [[nodiscard]] bool IsLoaded() const { return loaded; }

 private:
  friend class Object;
  friend class World;

  std::string name;
  std::vector<std::unique_ptr<Object>> roots;
  bool loaded = true;
};

}  // namespace engine
