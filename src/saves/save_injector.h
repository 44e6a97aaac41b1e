#pragma once

// The component injectors, one per component type, and the two things done with them: giving an
// owner its part of a loaded save, and taking a fresh part from it for a new save.

#include <memory>
#include <string>
#include <vector>

#include "saves/save_component_types.h"

namespace corvane {

class ISaveInjector {
 public:
  virtual ~ISaveInjector() = default;

  // An injector for every type of `types`, logged as one "Register saves:" message.
  virtual void AutoRegisterSaves(const SaveComponentTypes& types) = 0;
  // Gives `persistent` its component out of `saves`, or its initial state when `saves` has
  // none for it. False when its Deserialize failed. Throws std::runtime_error when no injector
  // works with it.
  virtual bool TryInjectSaves(const SaveComponents& saves, ISaveable<>& persistent,
                              DateTime lastSaveTime) = 0;
  // A fresh component from `persistent`; throws as TryInjectSaves does.
  [[nodiscard]] virtual std::shared_ptr<const ISaveComponent> GetSave(ISaveable<>& persistent) = 0;
};

class SaveInjector final : public ISaveInjector {
 public:
  // An older form of registration, kept for games that still call it; it does nothing.
  template <SaveComponent T>
  static void Register() {}

  void AutoRegisterSaves(const SaveComponentTypes& types) override;
  // Registers one type by hand, with the same duplicate rule; nothing is logged on success.
  template <SaveComponent T>
  void RegisterSave() {
    Add(std::make_unique<SaveComponentInjector<T>>(), TypeName<T>());
  }

  bool TryInjectSaves(const SaveComponents& saves, ISaveable<>& persistent,
                      DateTime lastSaveTime) override;
  [[nodiscard]] std::shared_ptr<const ISaveComponent> GetSave(ISaveable<>& persistent) override;

 private:
  // False (and an error line) when an injector for the same type is there already.
  bool Add(std::unique_ptr<SaveComponentInjector<>> injector, std::string_view typeName);
  [[nodiscard]] const SaveComponentInjector<>& InjectorFor(ISaveable<>& persistent) const;

  std::vector<std::unique_ptr<SaveComponentInjector<>>> injectors;
};

}  // namespace corvane
