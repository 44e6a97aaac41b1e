#pragma once

// A weak, generation-checked reference to an object or a component. It never keeps its target
// alive and never dangles: once the target is gone IsAlive() is false and Get() is null.

#include <stdexcept>
#include <type_traits>

#include "engine/scene/handle_table.h"

namespace engine {

class Object;
class Component;

class StaleReferenceError final : public std::logic_error {
 public:
  StaleReferenceError() : std::logic_error("Ref: the referenced object is gone") {}
};

template <typename T>
class Ref {
 public:
  using Target = std::remove_const_t<T>;

  Ref() = default;
  Ref(T* target) : handle(target == nullptr ? Handle{} : target->GetHandle()) {}  // NOLINT
  Ref(T& target) : handle(target.GetHandle()) {}                                  // NOLINT

  // A reference to a derived component converts to one to its base.
  template <typename U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
      : handle(other.GetHandle()) {}  // NOLINT

  [[nodiscard]] bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }

  [[nodiscard]] T* Get() const {
    if constexpr (std::is_same_v<Target, Object>) {
      return static_cast<T*>(HandleTable::Shared().Find(handle, HandleKind::Object));
    } else {
      void* found = HandleTable::Shared().Find(handle, HandleKind::Component);
      return found == nullptr ? nullptr : static_cast<T*>(static_cast<Component*>(found));
    }
  }

  // Throws StaleReferenceError when the target is gone: a dead reference is a caller's bug.
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  [[nodiscard]] Handle GetHandle() const { return handle; }
  // Field visitors write references in place, possibly after the whole tree is read.
  [[nodiscard]] Handle& HandleSlot() { return handle; }

  bool operator==(const Ref& other) const { return handle == other.handle; }

 private:
  T& Checked() const {
    T* target = Get();
    if (target == nullptr) throw StaleReferenceError();
    return *target;
  }

  Handle handle;
};

}  // namespace engine
