#pragma once

// Behaviour attached to an object. The world calls the lifecycle methods:
//   Awake      once, when the object is first active in the hierarchy (after injection)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, in the Update phase of the first frame it runs, before its first Update
//   Update     every frame while active and enabled; LateUpdate likewise, after physics
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, at the end of the frame it was destroyed in, if it was ever awake

#include <cstddef>
#include <new>
#include <string_view>

#include "engine/scene/handle_table.h"

namespace engine {

class FieldVisitor;
class Object;
class World;
struct ComponentType;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Components live in the slot pools, so that making and freeing them costs the same at any
  // count; an over-aligned one comes from the global heap.
  [[nodiscard]] static void* operator new(std::size_t size);
  [[nodiscard]] static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* memory, std::size_t size) noexcept;
  static void operator delete(void* memory, std::size_t size, std::align_val_t alignment) noexcept;

  // Lists the fields that templates set and Instantiate copies.
  virtual void Visit(FieldVisitor& visitor);

  [[nodiscard]] Object& GetObject() const { return *object; }
  // The world the object lives in; throws std::logic_error for a template's object.
  [[nodiscard]] World& GetWorld() const;

  [[nodiscard]] bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  [[nodiscard]] bool IsActiveAndEnabled() const { return activeAndEnabled; }

  [[nodiscard]] std::string_view TypeName() const;
  [[nodiscard]] const ComponentType& Type() const { return *type; }
  [[nodiscard]] Handle GetHandle() const { return handle; }

  // Defined here rather than beside Object's, so that no file can call it without its body.
  template <typename T>
  [[nodiscard]] T* GetComponent() const {
    const std::size_t count = SiblingCount();
    for (std::size_t index = 0; index < count; ++index) {
      if (auto* found = dynamic_cast<T*>(SiblingAt(index))) return found;
    }
    return nullptr;
  }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Not overriding Update or LateUpdate costs one call: the world then leaves the component out.
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class World;

  // The object's components, this one included.
  [[nodiscard]] std::size_t SiblingCount() const;
  [[nodiscard]] Component* SiblingAt(std::size_t index) const;

  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  Object* object = nullptr;
  const ComponentType* type = nullptr;
  Handle handle;
  bool enabled = true;
  bool activeAndEnabled = false;
  bool awake = false;
  bool started = false;
  bool destroyPending = false;
  bool destroyCallbacksDone = false;
  bool noUpdate = false;
  bool noLateUpdate = false;
  // Where the world keeps this component in its update lists, so freeing it is O(1).
  std::size_t updateSlot = kNoSlot;
  std::size_t lateUpdateSlot = kNoSlot;
  std::size_t startSlot = kNoSlot;
};

}  // namespace engine
