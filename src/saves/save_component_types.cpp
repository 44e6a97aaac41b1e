/*
 * Lists component types in the order they are added, beside a map from key to the position of its
 * latest declaration. Lookups by key, type or type name all check that map, so a declaration whose
 * key was taken over is skipped. Components are written and read by handing a field visitor to the
 * type's own visit function.
 */
#include "saves/save_component_types.h"

#include <nlohmann/json.hpp>

#include "saves/save_json_fields.h"

namespace corvane {

std::string_view SaveComponentType::ShortName() const {
  const std::size_t separator = typeName.rfind("::");
  // For "twindle::LevelSave" rfind gives 7, and the short name starts two characters later, at 9.
  return separator == std::string_view::npos ? typeName : typeName.substr(separator + 2);
}

void SaveComponentTypes::Append(SaveComponentType type) {
  declarations.push_back(type);
  // A second type under a key held by position 0 moves the key to 1, while the first stays in
  // declarations.
  keys.insert_or_assign(std::string(type.key), declarations.size() - 1);
}

bool SaveComponentTypes::HoldsKey(std::size_t index) const {
  const auto found = keys.find(declarations[index].key);
  return found != keys.end() && found->second == index;
}

const SaveComponentType* SaveComponentTypes::FindByKey(std::string_view key) const {
  const auto found = keys.find(key);
  // Points into declarations, so a later Append that grows the vector can leave it dangling.
  return found == keys.end() ? nullptr : &declarations[found->second];
}

const SaveComponentType* SaveComponentTypes::FindByType(std::type_index type) const {
  for (std::size_t index = 0; index < declarations.size(); ++index) {
    if (declarations[index].type == type && HoldsKey(index)) return &declarations[index];
  }
  return nullptr;
}

const SaveComponentType* SaveComponentTypes::FindByTypeName(std::string_view typeName) const {
  for (std::size_t index = 0; index < declarations.size(); ++index) {
    if (declarations[index].typeName == typeName && HoldsKey(index)) return &declarations[index];
  }
  return nullptr;
}

nlohmann::ordered_json WriteComponent(const SaveComponentType& type,
                                      const ISaveComponent& component) {
  // Writing only reads the members, and components are never made const.
  auto& visited = const_cast<ISaveComponent&>(component);
  return WriteSaveFields([&](SaveFieldVisitor& visitor) { type.visit(visited, visitor); });
}

std::shared_ptr<const ISaveComponent> ReadComponent(const SaveComponentType& type,
                                                    const nlohmann::ordered_json& value) {
  // Mutable only while it is filled; if visiting throws, the half-read component is destroyed with
  // this pointer.
  const std::shared_ptr<ISaveComponent> component = type.create();
  const std::string context = "Save component " + std::string(type.key);
  ReadSaveFields(value, context,
                 [&](SaveFieldVisitor& visitor) { type.visit(*component, visitor); });
  return component;
}

}  // namespace corvane
