#pragma once

// A scene view's binding of its own type to itself while it runs: the container may have made a
// stand-in before the scene loaded, and those who ask later must get the view in the scene.

#include <memory>

#include "di/injection_binder.h"

namespace corvane {

template <typename T>
class SelfBinding {
 public:
  // Replaces whatever T was bound to by `view`.
  void Take(InjectionBinder& binder, T& view) {
    owner = &binder;
    lifetime = binder.LifetimeToken();
    binder.Unbind<T>();
    binder.Bind<T>().ToValue(view);
  }

  // Unbinds T if it still names `view` and the binder is still alive.
  void Release(const T& view) {
    if (owner == nullptr || lifetime.expired()) return;
    if (owner->HasBinding<T>() && owner->GetInstance<T>().get() == &view) owner->Unbind<T>();
  }

 private:
  InjectionBinder* owner = nullptr;
  std::weak_ptr<const void> lifetime;
};

}  // namespace corvane
