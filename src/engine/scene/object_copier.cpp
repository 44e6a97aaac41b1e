#include "engine/scene/object_copier.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/scene/field_tape.h"
#include "engine/scene/object.h"

namespace engine {

// Source handle -> copy handle. The sources of a tree made in one go (a template) have handles
// close together: they index an array directly, which stays fast however large the tree is.
// Scattered ones are looked up in a sorted list.
class HandleMap {
 public:
  using Pair = ObjectCopyBuffers::HandlePair;

  // The lists are the buffers' and start empty.
  HandleMap(std::vector<Pair>& pairs, std::vector<Pair>& byIndex) : pairs(pairs), byIndex(byIndex) {
    pairs.clear();
    byIndex.clear();
  }

  void Add(Handle from, Handle to) {
    pairs.push_back({from, to});
    lowest = std::min(lowest, from.index);
    highest = std::max(highest, from.index);
  }

  // Once every pair is added, before the first Find.
  void Seal() {
    if (pairs.empty()) return;
    const std::size_t spread = std::size_t{highest} - lowest + 1;
    if (spread <= kDenseSpread * pairs.size()) {
      byIndex.resize(spread);
      for (const Pair& pair : pairs)
        byIndex[pair.from.index - lowest] = pair;
      return;
    }
    std::sort(pairs.begin(), pairs.end(), Earlier);
  }

  // `from` itself when it is not a source of the copy.
  [[nodiscard]] Handle Find(Handle from) const {
    if (from.index < lowest || from.index > highest) return from;
    if (!byIndex.empty()) {
      const Pair& pair = byIndex[from.index - lowest];
      return pair.from == from ? pair.to : from;
    }
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), Pair{from, {}}, Earlier);
    return found != pairs.end() && found->from == from ? found->to : from;
  }

 private:
  // An array at most this many times larger than the list of pairs.
  static constexpr std::size_t kDenseSpread = 4;

  static bool Earlier(const Pair& left, const Pair& right) {
    return std::pair(left.from.index, left.from.generation) <
           std::pair(right.from.index, right.from.generation);
  }

  std::vector<Pair>& pairs;
  std::vector<Pair>& byIndex;
  std::uint32_t lowest = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t highest = 0;
};

class ObjectCopier {
 public:
  ObjectCopier(ObjectCopyBuffers& buffers, const CopyTarget* target)
      : target(target),
        copies(buffers.pairs, buffers.byIndex),
        tape(buffers.tape),
        references(buffers.references),
        inUse(buffers.inUse) {
    references.clear();
    inUse = true;
  }
  ~ObjectCopier() { inUse = false; }
  ObjectCopier(const ObjectCopier&) = delete;
  ObjectCopier& operator=(const ObjectCopier&) = delete;

  std::unique_ptr<Object> Copy(const Object& source) {
    auto root = CopyOne(source);
    if (target != nullptr) EnterTarget(*root);
    CopyChildren(source, *root);
    // Every copy exists now, so references inside the tree can point into it.
    copies.Seal();
    for (const auto& [slot, recorded] : references)
      *slot = copies.Find(recorded);
    return root;
  }

 private:
  std::unique_ptr<Object> CopyOne(const Object& source) {
    auto copy = std::make_unique<Object>(source.Name());
    copy->SetActive(source.IsActiveSelf());
    copy->SetLayer(source.Layer());
    const Transform& pose = source.GetTransform();
    copy->GetTransform().SetLocalPose(pose.LocalPosition(), pose.LocalRotation(),
                                      pose.LocalScale());
    copies.Add(source.GetHandle(), copy->GetHandle());
    for (const auto& component : source.Components()) {
      Component& made = copy->AddComponent(component->Type());
      made.SetEnabled(component->IsEnabled());
      copies.Add(component->GetHandle(), made.GetHandle());
      if (target != nullptr) target->made->push_back(&made);
      // Fields are copied while both components are at hand; a large tree is not walked twice.
      tape.Record(*component);
      tape.Play(made, placeReference);
    }
    return copy;
  }

  // Top down: each copy joins its parent while it is still a leaf, so joining never walks a
  // subtree and the work stays linear however deep the tree is.
  void CopyChildren(const Object& source, Object& copy) {
    copy.children.reserve(source.Children().size());
    for (const auto& child : source.Children()) {
      Object& added = Join(copy, CopyOne(*child));
      CopyChildren(*child, added);
    }
  }

  Object& Join(Object& parent, std::unique_ptr<Object> child) {
    if (target == nullptr) return parent.AddDetachedChild(std::move(child));
    // A new leaf: no world matrix of it or below it has been made, so none needs dropping.
    child->parent = &parent;
    Object& added = *child;
    parent.children.push_back(std::move(child));
    EnterTarget(added);
    return added;
  }

  // After the object's components are in: a world adds components one by one otherwise.
  void EnterTarget(Object& object) const {
    object.world = target->world;
    object.scene = target->scene;
    const bool parentActive =
        object.parent != nullptr ? object.parent->activeInHierarchy : target->parentActive;
    object.activeInHierarchy = object.activeSelf && parentActive;
  }

  const CopyTarget* target;
  HandleMap copies;
  FieldTape& tape;
  // Written once the whole tree is copied.
  std::vector<std::pair<Handle*, Handle>>& references;
  bool& inUse;
  const FieldTape::PlaceReference placeReference = [this](Handle& slot, Handle recorded) {
    slot = recorded;
    references.emplace_back(&slot, recorded);
  };
};

std::unique_ptr<Object> CopyObjectTree(const Object& source) {
  ObjectCopyBuffers buffers;
  return CopyObjectTree(source, buffers);
}

std::unique_ptr<Object> CopyObjectTree(const Object& source, ObjectCopyBuffers& buffers,
                                       const CopyTarget* target) {
  if (buffers.inUse) {
    ObjectCopyBuffers own;
    return ObjectCopier(own, target).Copy(source);
  }
  return ObjectCopier(buffers, target).Copy(source);
}

}  // namespace engine
