/*
 * Keeps one entry per C++ type and a second index by name for registered types. Entries are
 * heap-allocated and owned by the type index, so the name index can hold plain pointers to them.
 * Both registration and first use of an unregistered type end in Add, which creates, upgrades or
 * returns the entry.
 */
#include "engine/scene/component_registry.h"

#include <cstdlib>
#include <stdexcept>

#include <cxxabi.h>
#include <fmt/core.h>

namespace engine {

namespace {

std::string CxxName(std::type_index type) {
  int status = 0;
  // The demangler returns a malloc'd buffer, hence free as the deleter; on failure the mangled
  // name is used.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace

ComponentRegistry& ComponentRegistry::Shared() {
  // Never destroyed: components of static objects may ask for their type at exit.
  static auto* registry = new ComponentRegistry();
  return *registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  const auto found = byName.find(name);
  return found == byName.end() ? nullptr : found->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  const auto found = byType.find(type);
  return found == byType.end() ? nullptr : found->second.get();
}

const ComponentType& ComponentRegistry::Add(std::string name, std::type_index type,
                                            std::function<std::unique_ptr<Component>()> create,
                                            bool registered) {
  // The name is checked before the type index is touched, so a clash throws without leaving an
  // empty entry behind.
  if (const ComponentType* named = registered ? Find(name) : nullptr; named && named->type != type)
    throw std::logic_error(fmt::format("Component type name '{}' is already taken", name));
  // Indexing inserts a null pointer for a new type, which the next test fills in.
  auto& entry = byType[type];
  if (!entry) {
    entry = std::make_unique<ComponentType>(
        ComponentType{registered ? name : CxxName(type), type, std::move(create), registered});
  } else if (registered && !entry->registered) {
    // Used before it was registered: the entry gains its name and stays where it is.
    entry->name = name;
    entry->create = std::move(create);
    entry->registered = true;
  } else if (registered && entry->name != name) {
    throw std::logic_error(
        fmt::format("Component type '{}' is already registered as '{}'", name, entry->name));
  }
  // Registering again under the same name reaches this too; emplace then leaves the existing pair
  // alone.
  if (registered) byName.emplace(entry->name, entry.get());
  return *entry;
}

}  // namespace engine
