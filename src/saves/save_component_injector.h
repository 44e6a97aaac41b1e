#pragma once

// Pairs one component type with the owners of that type: gives an owner its component out of a
// loaded save and takes a fresh one from it for a new save.

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <fmt/core.h>

#include "di/type_name.h"
#include "engine/log/log.h"
#include "engine/log/logged_call.h"
#include "saves/saveable.h"

namespace corvane {

using SaveComponents = std::vector<std::shared_ptr<const ISaveComponent>>;

template <typename T = void>
class SaveComponentInjector;

template <>
class SaveComponentInjector<void> {
 public:
  virtual ~SaveComponentInjector() = default;

  [[nodiscard]] virtual bool CanWorkWith(ISaveable<>& persistent) const = 0;
  // False when the component or the owner is not of this type, or when the owner's Deserialize
  // failed (logged as "Error during deserializing: <reason>").
  virtual bool TryInject(const ISaveComponent& save, ISaveable<>& persistent,
                         DateTime lastSaveTime) const = 0;
  // The first component of this type, or null.
  [[nodiscard]] virtual std::shared_ptr<const ISaveComponent> GetSaveToInject(
      const SaveComponents& saves) const = 0;
  // Throws std::runtime_error ("<owner> is not IPersistent<<type>>") for an owner of another type.
  [[nodiscard]] virtual std::shared_ptr<const ISaveComponent> ExtractSave(
      ISaveable<>& persistent) const = 0;
  [[nodiscard]] virtual std::type_index ComponentType() const = 0;
};

template <typename T>
class SaveComponentInjector final : public SaveComponentInjector<void> {
 public:
  [[nodiscard]] bool CanWorkWith(ISaveable<>& persistent) const override {
    return dynamic_cast<ISaveable<T>*>(&persistent) != nullptr;
  }

  bool TryInject(const ISaveComponent& save, ISaveable<>& persistent,
                 DateTime lastSaveTime) const override {
    const auto* component = dynamic_cast<const T*>(&save);
    auto* owner = dynamic_cast<ISaveable<T>*>(&persistent);
    if (component == nullptr || owner == nullptr) return false;
    try {
      owner->Deserialize(*component, lastSaveTime);
    } catch (...) {
      engine::log::Error("Error during deserializing: {}",
                         engine::DescribeException(std::current_exception()));
      return false;
    }
    return true;
  }

  [[nodiscard]] std::shared_ptr<const ISaveComponent> GetSaveToInject(
      const SaveComponents& saves) const override {
    for (const auto& save : saves) {
      if (dynamic_cast<const T*>(save.get()) != nullptr) return save;
    }
    return nullptr;
  }

  [[nodiscard]] std::shared_ptr<const ISaveComponent> ExtractSave(
      ISaveable<>& persistent) const override {
    auto* owner = dynamic_cast<ISaveable<T>*>(&persistent);
    if (owner == nullptr) {
      throw std::runtime_error(
          fmt::format("{} is not IPersistent<{}>", SaveableName(persistent), TypeName<T>()));
    }
    return std::make_shared<T>(owner->Serialize());
  }

  [[nodiscard]] std::type_index ComponentType() const override { return typeid(T); }
};

}  // namespace corvane
