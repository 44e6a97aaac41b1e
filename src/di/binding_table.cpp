/*
 * Stores bindings by type and remembers the order they were added in. The map owns the Binding
 * objects while bindingOrder holds plain pointers to them, so Add and Remove must change both.
 * Keys are set after Add, which is why conflicts are looked for separately.
 */
#include "di/binding_table.h"

#include <algorithm>
#include <utility>

#include "di/binding_error.h"

namespace corvane {

Binding& BindingTable::Add(const std::type_info& type, std::string_view typeName) {
  auto binding = std::make_unique<Binding>();
  binding->type = &type;
  binding->typeName = typeName;
  bindingOrder.push_back(binding.get());
  // Each binding has its own allocation, so the returned reference survives growth of the vector.
  return *bindings[std::type_index(type)].emplace_back(std::move(binding));
}

Binding* BindingTable::Find(const std::type_info& type, const BindingKey& key) const {
  const auto found = bindings.find(std::type_index(type));
  if (found == bindings.end()) return nullptr;
  for (const auto& binding : found->second) {
    if (binding->key == key) return binding.get();
  }
  return nullptr;
}

bool BindingTable::HasConflict(const Binding& binding) const {
  const auto found = bindings.find(std::type_index(*binding.type));
  if (found == bindings.end()) return false;
  return std::any_of(found->second.begin(), found->second.end(), [&binding](const auto& other) {
    // The binding is already in the table and must not count as its own conflict.
    return other.get() != &binding && other->key == binding.key;
  });
}

void BindingTable::Rename(Binding& binding, BindingKey key) {
  binding.key = std::move(key);
  if (!HasConflict(binding)) return;
  // The message is built before Remove, which destroys the binding it describes.
  const std::string message = AlreadyBoundMessage(binding);
  Remove(binding);
  throw BindingError(message);
}

void BindingTable::Remove(const Binding& binding) {
  const auto found = bindings.find(std::type_index(*binding.type));
  if (found == bindings.end()) return;
  std::erase(bindingOrder, &binding);
  // This destroys the binding, so the reference must not be used afterwards.
  std::erase_if(found->second, [&binding](const auto& other) { return other.get() == &binding; });
  if (found->second.empty()) bindings.erase(found);
}

void BindingTable::Clear() {
  // Newest first: after adding A, B and C, C goes first and A last. Remove shortens bindingOrder,
  // which ends the loop.
  while (!bindingOrder.empty()) {
    const Binding* last = bindingOrder.back();
    Remove(*last);
  }
}

std::string AlreadyBoundMessage(const Binding& binding) {
  return DescribeBinding(binding.typeName, binding.key) + " is already bound";
}

}  // namespace corvane
