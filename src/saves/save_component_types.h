#pragma once

// The component types a build knows, with their keys: the save file's key table and the list
// the save injectors are made from. It is filled once, before the context starts, and only read
// afterwards (from the main thread and the save workers).

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "di/type_name.h"
#include "saves/save_component.h"
#include "saves/save_component_injector.h"
#include "saves/save_fields.h"

namespace corvane {

struct SaveComponentType {
  // The key in the save file.
  std::string_view key;
  std::type_index type;
  // The qualified class name, which a "$type" member names ("twindle::LevelSave").
  std::string_view typeName;
  std::shared_ptr<ISaveComponent> (*create)();
  void (*visit)(ISaveComponent& component, SaveFieldVisitor& visitor);
  std::unique_ptr<SaveComponentInjector<>> (*makeInjector)();

  // The class name without its namespace, as the registration lines show it.
  [[nodiscard]] std::string_view ShortName() const;
};

class SaveComponentTypes {
 public:
  // A type added twice is listed twice (the injector registry reports it); a later type with
  // the key of an earlier one takes the key over.
  template <SaveComponent T>
  SaveComponentTypes& Add() {
    Append({.key = T::kSaveComponent.Name,
            .type = typeid(T),
            .typeName = TypeName<T>(),
            .create = [] { return std::shared_ptr<ISaveComponent>(std::make_shared<T>()); },
            .visit = [](ISaveComponent& component,
                        SaveFieldVisitor& visitor) { static_cast<T&>(component).Visit(visitor); },
            .makeInjector =
                [] {
                  return std::unique_ptr<SaveComponentInjector<>>(
                      std::make_unique<SaveComponentInjector<T>>());
                }});
    return *this;
  }

  // Every addition, in order.
  [[nodiscard]] const std::vector<SaveComponentType>& Declarations() const { return declarations; }
  // The type that holds the key, or null.
  [[nodiscard]] const SaveComponentType* FindByKey(std::string_view key) const;
  // The first type of the key table that is exactly `type`, or null.
  [[nodiscard]] const SaveComponentType* FindByType(std::type_index type) const;
  // The type of the key table whose class name is `typeName`, or null.
  [[nodiscard]] const SaveComponentType* FindByTypeName(std::string_view typeName) const;

 private:
  void Append(SaveComponentType type);
  [[nodiscard]] bool HoldsKey(std::size_t index) const;

  std::vector<SaveComponentType> declarations;
  std::map<std::string, std::size_t, std::less<>> keys;
};

// The component's members as a JSON object.
[[nodiscard]] nlohmann::ordered_json WriteComponent(const SaveComponentType& type,
                                                    const ISaveComponent& component);
// A new component of `type` read from `value`; throws SaveFormatError naming the key.
[[nodiscard]] std::shared_ptr<const ISaveComponent> ReadComponent(
    const SaveComponentType& type, const nlohmann::ordered_json& value);

}  // namespace corvane
