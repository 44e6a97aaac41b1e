/*
 * Converts a parsed save in place: the shared Convert stamps the goal version, then the subclass's
 * ConvertInternal decides how much of the object survives.
 */
#include "saves/incremental_save_converter.h"

#include <typeinfo>

#include <nlohmann/json.hpp>

#include "saves/class_name.h"
#include "saves/save_header_json.h"

namespace corvane {

bool IncrementalSaveConverter::CanConvert(const nlohmann::ordered_json& json) const {
  if (!json.is_object()) return false;
  const auto header = json.find(kHeaderKey);
  if (header == json.end()) return false;
  return CanConvertFromVersion(HeaderVersion(*header));
}

void IncrementalSaveConverter::Convert(nlohmann::ordered_json& json) const {
  // The stamp comes before ConvertInternal, which may keep it or wipe it: with a current version
  // of 7, SaveFromNewVersionConverter keeps a header reading "8", while DropOlderSavesConverter
  // leaves an empty object.
  json[std::string(kHeaderKey)][std::string(kSerializationVersionKey)] =
      std::to_string(GoalVersion());
  ConvertInternal(json);
}

std::string IncrementalSaveConverter::Name() const {
  return ShortClassName(typeid(*this));
}

void DropOlderSavesConverter::ConvertInternal(nlohmann::ordered_json& json) const {
  json = nlohmann::ordered_json::object();
}

void SaveFromNewVersionConverter::ConvertInternal(nlohmann::ordered_json& json) const {
  nlohmann::ordered_json kept = nlohmann::ordered_json::object();
  kept[std::string(kHeaderKey)] = std::move(json[std::string(kHeaderKey)]);
  json = std::move(kept);
}

}  // namespace corvane
