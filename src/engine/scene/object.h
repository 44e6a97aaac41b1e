#pragma once

// A node of the scene tree: name, active flag, layer, transform, components and children. An
// object owns its components and children; a scene owns its root objects. Objects built by the
// template reader are detached (no world) until the world adopts a copy of them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handle_table.h"
#include "engine/scene/slot_pool.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class World;

// What SetParent keeps: the pose in the world, or the local pose under the new parent.
enum class KeepPose { World, Local };

enum class Inactive { Exclude, Include };

class Object {
 public:
  static constexpr int kLayerCount = 32;

  explicit Object(std::string name = "Object");
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects live in the slot pools, so that making and freeing them costs the same at any count.
  [[nodiscard]] static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;

  [[nodiscard]] const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }

  [[nodiscard]] bool IsActiveSelf() const { return activeSelf; }
  // Active itself and every parent active.
  [[nodiscard]] bool IsActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);

  [[nodiscard]] int Layer() const { return layer; }
  // Throws std::out_of_range outside 0..31.
  void SetLayer(int value);

  [[nodiscard]] Transform& GetTransform() { return transform; }
  [[nodiscard]] const Transform& GetTransform() const { return transform; }

  [[nodiscard]] Object* Parent() const { return parent; }
  [[nodiscard]] std::span<const std::unique_ptr<Object>> Children() const { return children; }
  // Moves this object under `newParent`, or to the roots of its scene when null. Throws
  // std::logic_error for a parent below this object or one in another world.
  void SetParent(Object* newParent, KeepPose keep = KeepPose::World);
  // Position among the siblings (or the scene's roots); the new index is clamped to the ends.
  [[nodiscard]] std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  // "A/B" below this object, ".." for the parent, "." for itself; null when nothing is there.
  [[nodiscard]] Object* Find(std::string_view path);
  [[nodiscard]] const Object* Find(std::string_view path) const;

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component), ComponentRegistry::Shared().TypeOf<T>());
    return added;
  }
  // Adds an empty component of a known type; the world injects and wakes it as usual.
  Component& AddComponent(const ComponentType& type);
  // Builds detached trees (templates); objects in a world change parents with SetParent.
  Object& AddDetachedChild(std::unique_ptr<Object> child);

  template <typename T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& component : components) {
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }
  // This object first, then its children depth first.
  template <typename T>
  [[nodiscard]] T* GetComponentInChildren(Inactive inactive = Inactive::Exclude) const {
    if (inactive == Inactive::Exclude && !activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const auto& child : children) {
      if (T* found = child->GetComponentInChildren<T>(inactive)) return found;
    }
    return nullptr;
  }
  [[nodiscard]] std::span<const std::unique_ptr<Component>> Components() const {
    return components;
  }

  [[nodiscard]] World* GetWorld() const { return world; }
  [[nodiscard]] Scene* GetScene() const { return scene; }
  [[nodiscard]] Handle GetHandle() const { return handle; }
  // Destroy was asked for; the object goes at the end of the frame.
  [[nodiscard]] bool IsDestroyPending() const { return destroyPending; }

 private:
  friend class World;
  // Sizes the lists of children of a copy up front.
  friend class ObjectCopier;

  void Attach(std::unique_ptr<Component> component, const ComponentType& type);
  // Takes this object out of its parent's children or its scene's roots.
  [[nodiscard]] std::unique_ptr<Object> Release();
  [[nodiscard]] std::vector<std::unique_ptr<Object>>& Siblings();
  [[nodiscard]] const std::vector<std::unique_ptr<Object>>* SiblingsOrNull() const;
  [[nodiscard]] bool IsAncestorOf(const Object& other) const;
  void RefreshActiveInHierarchy() {
    activeInHierarchy = activeSelf && (parent == nullptr || parent->activeInHierarchy);
  }
  // For a detached tree, where no world keeps the flags.
  void RefreshDetachedTree();

  std::string name;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroyPending = false;
  bool destroyCallbacksDone = false;
  bool freeing = false;
  int layer = 0;
  Transform transform{*this};
  // Almost every object has a few: they come from the pools too rather than the C library's heap.
  std::vector<std::unique_ptr<Component>, SlotAllocator<std::unique_ptr<Component>>> components;
  Object* parent = nullptr;
  std::vector<std::unique_ptr<Object>> children;
  World* world = nullptr;
  Scene* scene = nullptr;
  Handle handle;
};

}  // namespace engine
