#pragma once

// The injection binder's bindings, by type and key. Bindings keep their address while bound.

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "di/binding.h"
#include "di/binding_key.h"

namespace corvane {

class BindingTable {
 public:
  // Added under the default key, after any binding of the type already there.
  Binding& Add(const std::type_info& type, std::string_view typeName);
  // The first binding of the type with this key, or null.
  [[nodiscard]] Binding* Find(const std::type_info& type, const BindingKey& key) const;
  // Another binding has the same type and key.
  [[nodiscard]] bool HasConflict(const Binding& binding) const;
  // Throws BindingError, and removes the binding, when the new key is taken.
  void Rename(Binding& binding, BindingKey key);
  void Remove(const Binding& binding);
  // Drops the bindings, last bound first, so values go in reverse order too.
  void Clear();

 private:
  std::unordered_map<std::type_index, std::vector<std::unique_ptr<Binding>>> bindings;
  std::vector<const Binding*> bindingOrder;
};

// "<type> is already bound", or "<type> named \"<key>\" is already bound".
[[nodiscard]] std::string AlreadyBoundMessage(const Binding& binding);

}  // namespace corvane
