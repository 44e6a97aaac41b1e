#pragma once

// The dependency-injection context's bindings: what each type (and key) resolves to.
//   binder.Bind<ILevelProvider>().To<LevelProvider>().ToSingleton();
//   binder.Bind<Settings>().ToValue(settings);
//   binder.Bind<IAds>().To<RewardedAds>().ToName(AdKind::Rewarded);
// Main thread only.

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "di/binding.h"
#include "di/binding_builder.h"
#include "di/binding_key.h"
#include "di/binding_table.h"
#include "di/injector.h"
#include "di/type_name.h"

namespace corvane {

class InjectionBinder {
 public:
  InjectionBinder();
  // Singletons go first, last made first; values after them, last bound first.
  ~InjectionBinder();

  InjectionBinder(const InjectionBinder&) = delete;
  InjectionBinder& operator=(const InjectionBinder&) = delete;

  // Without To/ToValue, A is bound to itself: a new A per request.
  template <typename A>
  BindingBuilder<A> Bind() {
    static_assert(std::is_class_v<A> && !std::is_const_v<A>, "Bind<A>: A must be a class type");
    return BindingBuilder<A>(table, table.Add(typeid(A), TypeName<A>()));
  }

  template <typename A>
  [[nodiscard]] std::shared_ptr<A> GetInstance(const BindingKey& key = {}) {
    return injector.Get<A>(key);
  }

  // False when nothing was bound. A singleton already made is released here.
  template <typename A>
  bool Unbind(const BindingKey& key = {}) {
    Binding* binding = table.Find(typeid(A), key);
    if (binding == nullptr) return false;
    Remove(*binding);
    return true;
  }

  template <typename A>
  [[nodiscard]] bool HasBinding(const BindingKey& key = {}) const {
    return table.Find(typeid(A), key) != nullptr;
  }

  template <typename A>
  [[nodiscard]] bool IsCrossContext(const BindingKey& key = {}) const {
    const Binding* binding = table.Find(typeid(A), key);
    return binding != nullptr && binding->crossContext;
  }

  [[nodiscard]] Injector& GetInjector() { return injector; }

  // Expires when the binder is destroyed: work that outlives it (a held command) checks this.
  [[nodiscard]] std::weak_ptr<const void> LifetimeToken() const { return lifetime; }

 private:
  friend class Injector;

  // What is being made or filled right now, innermost last.
  struct Frame {
    const Binding* binding;  // null for an object filled directly
    std::string_view typeName;
    const BindingKey* key;
  };

  class FrameScope {
   public:
    FrameScope(InjectionBinder& binder, const Binding& binding);
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

   private:
    InjectionBinder& binder;
  };

  [[nodiscard]] std::shared_ptr<void> Request(const std::type_info& type, std::string_view typeName,
                                              const BindingKey& key);
  [[nodiscard]] std::shared_ptr<void> Resolve(Binding& binding);
  void PushObject(std::string_view typeName);
  void PopFrame();
  void Remove(const Binding& binding);

  BindingTable table;
  std::vector<Binding*> singletonsInCreationOrder;
  std::vector<Frame> frames;
  Injector injector;
  std::shared_ptr<const bool> lifetime;
  bool destroying = false;
};

}  // namespace corvane
