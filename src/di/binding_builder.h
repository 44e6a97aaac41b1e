#pragma once

// The chain that fills one binding: Bind<A>().To<B>().ToSingleton().ToName("x"), in any order.
// The binding is in the binder from Bind<A>() on; whether its type and key were bound already is
// known only when the chain ends, so that check runs when the builder is destroyed, at the end of
// the statement.

#include <exception>
#include <memory>
#include <type_traits>

#include "di/binding.h"
#include "di/binding_error.h"
#include "di/binding_key.h"
#include "di/binding_table.h"
#include "di/injector.h"

namespace corvane {

template <typename A>
class BindingBuilder {
 public:
  BindingBuilder(BindingTable& table, Binding& binding)
      : table(&table), binding(&binding), exceptionsAtStart(std::uncaught_exceptions()) {
    if constexpr (std::is_default_constructible_v<A>) binding.create = &Create<A>;
  }

  BindingBuilder(const BindingBuilder&) = delete;
  BindingBuilder& operator=(const BindingBuilder&) = delete;

  // Throws BindingError ("<type> is already bound") when another binding has the type and key;
  // the new binding is then removed. Quiet while another exception unwinds.
  ~BindingBuilder() noexcept(false) {
    if (binding == nullptr || !table->HasConflict(*binding)) return;
    const std::string message = AlreadyBoundMessage(*binding);
    table->Remove(*binding);
    if (std::uncaught_exceptions() > exceptionsAtStart) return;
    throw BindingError(message);
  }

  // Requests get a B made with its default constructor and injected.
  template <typename B>
  BindingBuilder& To() {
    static_assert(std::is_convertible_v<B*, A*>,
                  "To<B>: B must be the bound type or derive from it");
    static_assert(std::is_default_constructible_v<B>,
                  "To<B>: B is made with its default constructor");
    binding->create = &Create<B>;
    return *this;
  }

  // One target, made at the first request; destroyed with the binder, last made first.
  BindingBuilder& ToSingleton() {
    binding->singleton = true;
    return *this;
  }

  // Requests get the value; its injection points are filled once, at the first request.
  BindingBuilder& ToValue(std::shared_ptr<A> value) { return ToValue<A>(std::move(value)); }

  template <typename V>
  requires std::is_convertible_v<V*, A*> BindingBuilder& ToValue(std::shared_ptr<V> value) {
    if (value == nullptr)
      Reject(DescribeBinding(binding->typeName, binding->key) + " is bound to null");
    void* object = static_cast<void*>(value.get());
    SetValue(std::shared_ptr<A>(std::move(value)), object, &InjectValue<V>);
    return *this;
  }

  // Not owned: the caller keeps the value alive longer than the binder.
  BindingBuilder& ToValue(A& value) { return ToValue<A>(value); }

  template <typename V>
  requires std::is_convertible_v<V*, A*> BindingBuilder& ToValue(V& value) {
    SetValue(std::shared_ptr<A>(std::shared_ptr<void>(), &value), static_cast<void*>(&value),
             &InjectValue<V>);
    return *this;
  }

  // Throws BindingError when a binding of the type already has the key.
  BindingBuilder& ToName(BindingKey key) {
    Binding* renamed = binding;
    binding = nullptr;
    table->Rename(*renamed, std::move(key));
    binding = renamed;
    return *this;
  }

  // Visible to every context; the game has one, so this only records the flag.
  BindingBuilder& CrossContext() {
    binding->crossContext = true;
    return *this;
  }

 private:
  template <typename B>
  static std::shared_ptr<void> Create(Injector& injector) {
    auto made = std::make_shared<B>();
    injector.InjectMembers(*made);
    return std::shared_ptr<A>(std::move(made));
  }

  template <typename V>
  static void InjectValue(Injector& injector, void* object) {
    injector.InjectMembers(*static_cast<V*>(object));
  }

  void SetValue(std::shared_ptr<A> value, void* object, Binding::InjectValue inject) {
    binding->isValue = true;
    binding->valueInjected = false;
    binding->instance = std::move(value);
    binding->valueObject = object;
    binding->injectValue = inject;
  }

  [[noreturn]] void Reject(const std::string& message) {
    table->Remove(*binding);
    binding = nullptr;
    throw BindingError(message);
  }

  BindingTable* table;
  Binding* binding;
  int exceptionsAtStart;
};

}  // namespace corvane
