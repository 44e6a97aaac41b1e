#include "engine/scene/object_copier.h"

#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "engine/scene/field_tape.h"
#include "engine/scene/object.h"

namespace engine {

namespace {

struct HandleHash {
  std::size_t operator()(const Handle& handle) const {
    return (static_cast<std::size_t>(handle.index) << 32) ^ handle.generation;
  }
};

class TreeCopier {
 public:
  std::unique_ptr<Object> Copy(const Object& source) {
    auto root = CopyShape(source);
    // Second pass: every copy exists now, so references inside the tree can be remapped.
    const FieldTape::Remap remap = [this](Handle handle) {
      const auto found = copies.find(handle);
      return found == copies.end() ? handle : found->second;
    };
    FieldTape tape;
    for (const auto& [from, to] : componentPairs) {
      tape.Record(*from);
      tape.Play(*to, remap);
    }
    return root;
  }

 private:
  std::unique_ptr<Object> CopyShape(const Object& source) {
    auto copy = std::make_unique<Object>(source.Name());
    copy->SetActive(source.IsActiveSelf());
    copy->SetLayer(source.Layer());
    const Transform& pose = source.GetTransform();
    copy->GetTransform().SetLocalPose(pose.LocalPosition(), pose.LocalRotation(),
                                      pose.LocalScale());
    copies.emplace(source.GetHandle(), copy->GetHandle());
    for (const auto& component : source.Components()) {
      Component& made = copy->AddComponent(component->Type());
      made.SetEnabled(component->IsEnabled());
      copies.emplace(component->GetHandle(), made.GetHandle());
      componentPairs.emplace_back(component.get(), &made);
    }
    for (const auto& child : source.Children())
      copy->AddDetachedChild(CopyShape(*child));
    return copy;
  }

  std::unordered_map<Handle, Handle, HandleHash> copies;
  std::vector<std::pair<Component*, Component*>> componentPairs;
};

}  // namespace

std::unique_ptr<Object> CopyObjectTree(const Object& source) {
  return TreeCopier().Copy(source);
}

}  // namespace engine
