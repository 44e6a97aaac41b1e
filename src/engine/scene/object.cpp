/*
 * Keeps the scene tree consistent while objects are made, moved, switched on or off and freed.
 * Ownership runs downward through the lists of children, components and scene roots, while parent,
 * scene and world are plain pointers, so a move has to update both sides. An object in a world
 * reports activation changes and new components to that world; a detached one works out its active
 * flags here.
 */
#include "engine/scene/object.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/core.h>

#include "engine/scene/scene.h"
#include "engine/scene/slot_pool.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// The local scale that gives `worldScale` below a parent: 6 under a parent of 2 is 3. Under a
// parent scaled to zero no value would do, so the world scale is kept instead of dividing by zero.
float ScaleUnder(float worldScale, float parentScale) {
  return parentScale == 0.0f ? worldScale : worldScale / parentScale;
}

}  // namespace

static_assert(alignof(Object) <= SlotPool::kSlotAlignment &&
              sizeof(Object) <= SlotPool::kLargestSlot);

void* Object::operator new(std::size_t size) {
  return SlotPool::AllocateShared(size);
}

void Object::operator delete(void* memory, std::size_t size) noexcept {
  SlotPool::FreeShared(memory, size);
}

Object::Object(std::string name)
    : name(std::move(name)), handle(HandleTable::Shared().Acquire(this, HandleKind::Object)) {}

Object::~Object() {
  // Children and components go while this object is whole: their destructors still reach the
  // world through it. Newest first, the reverse of the order a copy makes them in: the pools
  // then hand the same memory out again in the same order, and a tree made again lies in memory
  // as the one before did, in the order it is walked.
  while (!children.empty())
    children.pop_back();
  while (!components.empty())
    components.pop_back();
  // Last, so the handle stays acquired while children and components are torn down.
  HandleTable::Shared().Release(handle);
}

void Object::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  if (world != nullptr) {
    world->ActivationChanged(*this);
    return;
  }
  RefreshDetachedTree();
}

void Object::RefreshDetachedTree() {
  // A template's tree: keep the flags right, nothing runs. A leaf, which is what a tree built
  // from the top adds, needs no list.
  RefreshActiveInHierarchy();
  std::vector<Object*> pending;
  for (const auto& child : children)
    pending.push_back(child.get());
  // An explicit stack instead of recursion, so depth costs no call stack. An object is refreshed
  // before its children are pushed, because their flags read the parent's.
  while (!pending.empty()) {
    Object* current = pending.back();
    pending.pop_back();
    current->RefreshActiveInHierarchy();
    for (const auto& child : current->children)
      pending.push_back(child.get());
  }
}

void Object::SetLayer(int value) {
  if (value < 0 || value >= kLayerCount)
    throw std::out_of_range(fmt::format("Layer {} is outside 0..{}", value, kLayerCount - 1));
  layer = value;
}

void Object::SetParent(Object* newParent, KeepPose keep) {
  // Also the way out for a root given null: it keeps its place among the roots. The checks below
  // all come before the first change, so a throw leaves the tree as it was.
  if (newParent == parent) return;
  if (world == nullptr) throw std::logic_error("SetParent: the object is not in a world");
  if (newParent != nullptr && (newParent == this || IsAncestorOf(*newParent)))
    throw std::logic_error("SetParent: an object cannot be placed below itself");
  if (newParent != nullptr && newParent->world != world)
    throw std::logic_error("SetParent: the new parent is in another world");

  // Read before the move, while the old parent still determines the world pose.
  const glm::vec3 position = transform.Position();
  const glm::quat rotation = transform.Rotation();
  const glm::vec3 scale = transform.LossyScale();

  // Must come before `parent` changes, since it finds the owning list through it. Until the push
  // below, `self` alone keeps this object alive.
  std::unique_ptr<Object> self = Release();
  if (newParent == nullptr) {
    parent = nullptr;
    scene->roots.push_back(std::move(self));
  } else {
    parent = newParent;
    newParent->children.push_back(std::move(self));
    // The new parent may belong to another scene of the same world, so its scene is passed along.
    world->AttachTree(*this, *newParent->scene);
  }
  transform.ParentChanged();
  if (keep == KeepPose::World) {
    const glm::vec3 parentScale =
        parent == nullptr ? glm::vec3(1.0f) : parent->transform.LossyScale();
    transform.SetLocalScale({ScaleUnder(scale.x, parentScale.x), ScaleUnder(scale.y, parentScale.y),
                             ScaleUnder(scale.z, parentScale.z)});
    transform.SetRotation(rotation);
    transform.SetPosition(position);
  }
  // The new parent may be inactive where the old one was not, or the reverse.
  world->ActivationChanged(*this);
}

std::size_t Object::SiblingIndex() const {
  const auto* siblings = SiblingsOrNull();
  // A detached object without a parent has no siblings and counts as the first.
  if (siblings == nullptr) return 0;
  const auto found = std::find_if(siblings->begin(), siblings->end(),
                                  [this](const auto& sibling) { return sibling.get() == this; });
  return static_cast<std::size_t>(found - siblings->begin());
}

void Object::SetSiblingIndex(std::size_t index) {
  if (SiblingsOrNull() == nullptr) return;
  auto& siblings = Siblings();
  const std::size_t current = SiblingIndex();
  // Past the end means last: 10 among four siblings becomes 3. The list holds at least this
  // object, so the subtraction cannot wrap.
  const std::size_t target = std::min(index, siblings.size() - 1);
  const auto at = siblings.begin();
  if (target < current) {
    // Rotating shifts only the siblings in between and keeps their order. In A B C D, moving D to
    // 1 gives A D B C; the other branch moves A to 2 as B C A D.
    std::rotate(at + static_cast<std::ptrdiff_t>(target), at + static_cast<std::ptrdiff_t>(current),
                at + static_cast<std::ptrdiff_t>(current) + 1);
  } else if (target > current) {
    std::rotate(at + static_cast<std::ptrdiff_t>(current),
                at + static_cast<std::ptrdiff_t>(current) + 1,
                at + static_cast<std::ptrdiff_t>(target) + 1);
  }
}

const Object* Object::Find(std::string_view path) const {
  return const_cast<Object*>(this)->Find(path);
}

Object* Object::Find(std::string_view path) {
  if (path.empty()) return nullptr;
  Object* current = this;
  while (current != nullptr && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty segments are skipped, so "A//B" and "/A/B" both mean "A/B" below this object.
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // Above the root this is null, which ends the loop and becomes the result. "../B" finds a
      // sibling B of an object that has a parent.
      current = current->parent;
      continue;
    }
    const auto found =
        std::find_if(current->children.begin(), current->children.end(),
                     [segment](const auto& child) { return child->name == segment; });
    current = found == current->children.end() ? nullptr : found->get();
  }
  return current;
}

Component& Object::AddComponent(const ComponentType& type) {
  if (!type.create)
    throw std::logic_error(fmt::format("Component type {} cannot be made empty", type.name));
  auto component = type.create();
  Component& added = *component;
  Attach(std::move(component), type);
  return added;
}

Object& Object::AddDetachedChild(std::unique_ptr<Object> child) {
  // The child must not be null. On a throw it is destroyed together with the parameter that owns
  // it.
  if (world != nullptr || child->world != nullptr || child->parent != nullptr)
    throw std::logic_error("AddDetachedChild: both objects must be detached");
  child->parent = this;
  Object& added = *child;
  children.push_back(std::move(child));
  // Needs the parent link set above, as the child's flags depend on the parent's.
  added.RefreshDetachedTree();
  added.transform.ParentChanged();
  return added;
}

void Object::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  component->object = this;
  component->type = &type;
  Component& added = *component;
  components.push_back(std::move(component));
  // Told last, when the component has its object and type and is in the list. A detached object
  // has no one to tell.
  if (world != nullptr) world->ComponentAdded(added);
}

// Hands ownership to the caller and leaves `parent` and `scene` as they were. The object must be
// in its sibling list, as the search result is used unchecked.
std::unique_ptr<Object> Object::Release() {
  auto& siblings = Siblings();
  const auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [this](const auto& sibling) { return sibling.get() == this; });
  std::unique_ptr<Object> self = std::move(*found);
  siblings.erase(found);
  return self;
}

// Needs a parent or a scene. Where both may be missing, ask SiblingsOrNull first, as
// SetSiblingIndex does.
std::vector<std::unique_ptr<Object>>& Object::Siblings() {
  return parent != nullptr ? parent->children : scene->roots;
}

const std::vector<std::unique_ptr<Object>>* Object::SiblingsOrNull() const {
  if (parent != nullptr) return &parent->children;
  return scene != nullptr ? &scene->roots : nullptr;
}

bool Object::IsAncestorOf(const Object& other) const {
  // Starts at the parent, so an object is not its own ancestor; SetParent tests for that case
  // separately.
  for (const Object* above = other.parent; above != nullptr; above = above->parent) {
    if (above == this) return true;
  }
  return false;
}

}  // namespace engine
