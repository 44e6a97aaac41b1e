#pragma once

#include <memory>
#include <vector>

#include "saves/saveable.h"

namespace corvane {

// Every owner of saved state, in the order they were created: the order of components in a
// written save and of applying a loaded one.
class ISaveablesRegistry {
 public:
  virtual ~ISaveablesRegistry() = default;

  // The owners still alive, in registration order.
  [[nodiscard]] virtual std::vector<std::shared_ptr<ISaveable<>>> Saveables() const = 0;
  // Throws std::logic_error when no shared pointer owns `saveable`.
  virtual void Register(ISaveable<>& saveable) = 0;
};

// A plain list: no duplicate check, no removal.
class SaveablesRegistry final : public ISaveablesRegistry {
 public:
  [[nodiscard]] std::vector<std::shared_ptr<ISaveable<>>> Saveables() const override;
  void Register(ISaveable<>& saveable) override;

 private:
  std::vector<std::weak_ptr<ISaveable<>>> saveables;
};

}  // namespace corvane
