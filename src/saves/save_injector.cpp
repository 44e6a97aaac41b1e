/*
 * Keeps a list of component injectors and picks from it by owner, both to load and to save.
 * Registration fills the list through Add and must come first, since InjectorFor throws for an
 * owner that no injector works with. TryInjectSaves then hands over the stored component or
 * prepares the initial state, and GetSave takes a component back out.
 */
#include "saves/save_injector.h"

#include <stdexcept>

#include <fmt/core.h>

#include "engine/log/log.h"

namespace corvane {

namespace {

// Cuts after the last "::", so "corvane::Wallet" becomes "Wallet"; a name without one is returned
// whole.
std::string_view WithoutNamespace(std::string_view typeName) {
  const std::size_t separator = typeName.rfind("::");
  return separator == std::string_view::npos ? typeName : typeName.substr(separator + 2);
}

}  // namespace

void SaveInjector::AutoRegisterSaves(const SaveComponentTypes& types) {
  std::string text = "Register saves:\n";
  for (const SaveComponentType& type : types.Declarations()) {
    if (Add(type.makeInjector(), type.typeName)) {
      text += fmt::format("{} save are successfully registed\n", type.ShortName());
    }
  }
  // One record; its last line needs no line break.
  text.pop_back();
  engine::log::Info("{}", text);
}

bool SaveInjector::Add(std::unique_ptr<SaveComponentInjector<>> injector,
                       std::string_view typeName) {
  for (const auto& existing : injectors) {
    // Compared by component type, not by name. The first injector registered stays, and the
    // duplicate is destroyed with the parameter on return.
    if (existing->ComponentType() == injector->ComponentType()) {
      engine::log::Error("trying to add duplicate injector: {}, ignoring",
                         WithoutNamespace(typeName));
      return false;
    }
  }
  injectors.push_back(std::move(injector));
  return true;
}

const SaveComponentInjector<>& SaveInjector::InjectorFor(ISaveable<>& persistent) const {
  for (const auto& injector : injectors) {
    // The first match in registration order wins.
    if (injector->CanWorkWith(persistent)) return *injector;
  }
  throw std::runtime_error(
      fmt::format("No save injector found for type {} - probably, you forget to register type",
                  SaveableName(persistent)));
}

bool SaveInjector::TryInjectSaves(const SaveComponents& saves, ISaveable<>& persistent,
                                  DateTime lastSaveTime) {
  const SaveComponentInjector<>& injector = InjectorFor(persistent);
  // With a component found, the result is TryInject's own, so false can only come from here.
  if (const auto save = injector.GetSaveToInject(saves)) {
    return injector.TryInject(*save, persistent, lastSaveTime);
  }
  // A component missing from the save (one added to the game since) starts as for a new player.
  persistent.PrepareInitial();
  return true;
}

std::shared_ptr<const ISaveComponent> SaveInjector::GetSave(ISaveable<>& persistent) {
  auto component = InjectorFor(persistent).ExtractSave(persistent);
  if (component == nullptr) {
    throw std::runtime_error(fmt::format("Null came from {}", SaveableName(persistent)));
  }
  return component;
}

}  // namespace corvane
