/*
 * Turns a model into an ordered JSON object and reads one back, using the registered component
 * types to link a class with its key and type name. Writing finds the type by the component's
 * dynamic class. Reading finds it by the member's key, lets a "$type" inside the value override
 * that, and gathers the components by class before building the model. Structural errors are
 * thrown, while unknown keys and a missing header are only logged.
 */
#include "saves/save_model_converter.h"

#include <algorithm>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "saves/save_format_error.h"
#include "saves/save_text.h"

namespace corvane {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kConverterTypeMember = "$type";

}  // namespace

SaveModelConverter::SaveModelConverter(std::shared_ptr<const SaveComponentTypes> saveTypes)
    : saveTypes(std::move(saveTypes)) {}

nlohmann::ordered_json SaveModelConverter::Write(const SaveModel& model) const {
  Json json = Json::object();
  // The ordered object keeps insertion order, so assigning the header before the loop is what puts
  // it first.
  json[std::string(HeaderKey)] = HeaderJson(model.Header());
  for (const auto& component : model.Components()) {
    const ISaveComponent& value = *component;
    const SaveComponentType* type = saveTypes->FindByType(typeid(value));
    if (type == nullptr) continue;
    json[std::string(type->key)] = WriteComponent(*type, value);
  }
  return json;
}

const SaveComponentType& SaveModelConverter::TypeOf(std::string_view key, const Json& value,
                                                    const SaveComponentType& keyType) const {
  // A value that is not an object cannot name a class, so it goes on to ReadComponent with the
  // key's type.
  if (!value.is_object()) return keyType;
  const auto named = value.find(kConverterTypeMember);
  if (named == value.end()) return keyType;
  // A "$type" that is not text ends in the same null as an unregistered name; only the wording of
  // the error differs.
  const SaveComponentType* type =
      named->is_string() ? saveTypes->FindByTypeName(named->get_ref<const std::string&>())
                         : nullptr;
  if (type == nullptr) {
    throw SaveFormatError(fmt::format(
        "Save component {} has a \"$type\" of {}, which is not a registered component class", key,
        named->is_string() ? QuoteForLog(named->get_ref<const std::string&>()) : "no text"));
  }
  return *type;
}

std::shared_ptr<const SaveModel> SaveModelConverter::Read(
    const nlohmann::ordered_json& json, const SerializationHeader& fallbackHeader) const {
  if (!json.is_object()) {
    throw SaveFormatError(fmt::format("Save is a JSON {}, not an object", json.type_name()));
  }
  std::optional<SerializationHeader> header;
  // By type, in the order first read; a later component of a type replaces the earlier one.
  std::vector<std::pair<std::type_index, std::shared_ptr<const ISaveComponent>>> components;
  for (const auto& member : json.items()) {
    const std::string& key = member.key();
    if (key == HeaderKey) {
      if (header) throw SaveFormatError("Duplicate header in save file");
      header.emplace(ReadHeader(member.value()));
      continue;
    }
    if (key == kConverterTypeMember) {
      throw SaveFormatError("Save has a \"$type\" member, which only a component may have");
    }
    const SaveComponentType* keyType = saveTypes->FindByKey(key);
    if (keyType == nullptr) {
      // A component of a module this build no longer has, say.
      engine::log::Info("Save component {} is not known to this build and is left out",
                        QuoteForLog(key));
      continue;
    }
    const SaveComponentType& type = TypeOf(key, member.value(), *keyType);
    auto component = ReadComponent(type, member.value());
    // Matched by class and not by key, since "$type" can give two keys the same class. If members
    // a, b and c are read and c names a's class, the result is two components: c's in a's place,
    // then b's.
    const auto existing =
        std::find_if(components.begin(), components.end(),
                     [&type](const auto& entry) { return entry.first == type.type; });
    if (existing != components.end()) {
      existing->second = std::move(component);
    } else {
      components.emplace_back(type.type, std::move(component));
    }
  }
  SaveComponents ordered;
  ordered.reserve(components.size());
  for (auto& entry : components)
    ordered.push_back(std::move(entry.second));
  // The header may stand anywhere among the members, so only after the loop is it known to be
  // absent.
  if (!header) {
    engine::log::Warning("Save has no header: read as a save of version {} made now",
                         fallbackHeader.version);
  }
  return std::make_shared<const SaveModel>(header.value_or(fallbackHeader), std::move(ordered));
}

}  // namespace corvane
