#include "saves/save_parser.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace corvane {

SaveParser::SaveParser(std::shared_ptr<const SaveComponentTypes> saveTypes,
                       std::int32_t currentVersion, UtcNow utcNow)
    : converter(std::move(saveTypes)), currentVersion(currentVersion), utcNow(std::move(utcNow)) {}

nlohmann::ordered_json SaveParser::ToJson(const SaveModel& model) const {
  return converter.Write(model);
}

std::shared_ptr<const SaveModel> SaveParser::FromJson(const nlohmann::ordered_json& json) const {
  return converter.Read(json, SerializationHeader(utcNow(), currentVersion));
}

}  // namespace corvane
