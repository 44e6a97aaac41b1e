/*
 * Puts the JSON converter and the direct BSON writer behind one parser, which adds the build's
 * version and a clock for saves that have no header.
 */
#include "saves/save_parser.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "saves/save_model_bson.h"

namespace corvane {

SaveParser::SaveParser(std::shared_ptr<const SaveComponentTypes> saveTypes,
                       std::int32_t currentVersion, UtcNow utcNow)
    : converter(std::move(saveTypes)), currentVersion(currentVersion), utcNow(std::move(utcNow)) {}

nlohmann::ordered_json SaveParser::ToJson(const SaveModel& model) const {
  return converter.Write(model);
}

std::vector<std::byte> SaveParser::ToBson(const SaveModel& model) const {
  return WriteSaveModelBson(model, converter.SaveTypes());
}

std::shared_ptr<const SaveModel> SaveParser::FromJson(const nlohmann::ordered_json& json) const {
  // The fallback header is built for every read, so utcNow must be callable even when the save has
  // its own header.
  auto model = converter.Read(json, SerializationHeader(utcNow(), currentVersion));
  // A newer save is still returned; the version check only logs a warning.
  if (model->CameFromNewBuild(currentVersion)) {
    engine::log::Warning("Save of version {} comes from a newer build than this one ({})",
                         model->Header().version, currentVersion);
  }
  return model;
}

}  // namespace corvane
