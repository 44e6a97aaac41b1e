#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/field_tape.h"
#include "engine/scene/handle_table.h"

namespace engine {

class Component;
class Object;
class Scene;
class World;

// Where a copy goes while it is made, so that putting it into the world needs no further walk
// over it: its objects get `world` and `scene` (the root is left for the world to link in below
// a parent active as `parentActive`), and every component made is appended to `made`, parents
// first, depth first. Nothing of it runs.
struct CopyTarget {
  World* world = nullptr;
  Scene* scene = nullptr;
  bool parentActive = true;
  std::vector<Component*>* made = nullptr;
};

// The working memory of copies, kept from one copy to the next: a world holds one, so that
// copying a large tree again does not take its pages from the system again. It grows to the
// largest copy made and is freed with its owner.
class ObjectCopyBuffers {
 public:
  ObjectCopyBuffers() = default;
  ObjectCopyBuffers(const ObjectCopyBuffers&) = delete;
  ObjectCopyBuffers& operator=(const ObjectCopyBuffers&) = delete;

 private:
  friend class ObjectCopier;
  friend class HandleMap;
  friend std::unique_ptr<Object> CopyObjectTree(const Object& source, ObjectCopyBuffers& buffers,
                                                const CopyTarget* target);

  struct HandlePair {
    Handle from;
    Handle to;
  };

  std::vector<HandlePair> pairs;
  std::vector<HandlePair> byIndex;
  std::vector<std::pair<Handle*, Handle>> references;
  FieldTape tape;
  // A copy started from inside another (a component made during a copy instantiating) gets
  // buffers of its own.
  bool inUse = false;
};

// A detached copy of `source` and everything below it: names, flags, layers, local poses and
// components with their fields. References to objects or components inside the tree point into
// the copy; references outside it are kept as they are.
[[nodiscard]] std::unique_ptr<Object> CopyObjectTree(const Object& source);
// With the buffers of the caller, and made straight into `target` when one is given.
[[nodiscard]] std::unique_ptr<Object> CopyObjectTree(const Object& source,
                                                     ObjectCopyBuffers& buffers,
                                                     const CopyTarget* target = nullptr);

}  // namespace engine
