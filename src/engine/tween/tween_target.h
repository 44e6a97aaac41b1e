#pragma once

// What a tween is bound to: an object or a component, by generation-checked handle. A bound tween
// stops, without calling back, once its target is gone.

#include <type_traits>

#include "engine/scene/component.h"
#include "engine/scene/handle_table.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine {

class TweenTarget {
 public:
  TweenTarget() = default;
  TweenTarget(const Object& object)  // NOLINT: an object is a target as it stands
      : handle(object.GetHandle()), kind(HandleKind::Object) {}
  TweenTarget(const Component& component)  // NOLINT
      : handle(component.GetHandle()), kind(HandleKind::Component) {}
  template <typename T>
  TweenTarget(const Ref<T>& ref)  // NOLINT
      : handle(ref.GetHandle()),
        kind(std::is_same_v<std::remove_const_t<T>, Object> ? HandleKind::Object
                                                            : HandleKind::Component) {}

  // No target at all (as opposed to one that is gone).
  [[nodiscard]] bool IsNone() const { return handle.IsNull(); }
  [[nodiscard]] bool IsAlive() const { return HandleTable::Shared().Find(handle, kind) != nullptr; }

  bool operator==(const TweenTarget&) const = default;

 private:
  Handle handle;
  HandleKind kind = HandleKind::Object;
};

}  // namespace engine
