/*
 * Keeps the owners as weak pointers, so being registered does not keep one alive; Saveables locks
 * them for the caller.
 */
#include "saves/saveables_registry.h"

#include <stdexcept>

namespace corvane {

std::vector<std::shared_ptr<ISaveable<>>> SaveablesRegistry::Saveables() const {
  std::vector<std::shared_ptr<ISaveable<>>> alive;
  alive.reserve(saveables.size());
  for (const auto& saveable : saveables) {
    if (auto owner = saveable.lock()) alive.push_back(std::move(owner));
  }
  return alive;
}

void SaveablesRegistry::Register(ISaveable<>& saveable) {
  // Empty for an owner on the stack or still inside its constructor.
  std::weak_ptr<ISaveable<>> owned = saveable.weak_from_this();
  if (owned.expired()) {
    throw std::logic_error(SaveableName(saveable) +
                           " registers as a save owner but no shared pointer owns it");
  }
  saveables.push_back(std::move(owned));
}

}  // namespace corvane
