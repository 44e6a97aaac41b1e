/*
 * Keeps save converters sorted by goal version and runs over them once, letting each change the
 * JSON that the next one is asked about.
 */
#include "saves/save_converter.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace corvane {

void SaveConverter::AddConverter(std::shared_ptr<const IncrementalSaveConverter> converter) {
  // upper_bound lands after equal goals: with goals 1, 2, 2, 3, a new 2 goes to position 3, before
  // the 3.
  const auto after = std::upper_bound(
      converters.begin(), converters.end(), converter->GoalVersion(),
      [](std::int32_t goal, const auto& existing) { return goal < existing->GoalVersion(); });
  converters.insert(after, std::move(converter));
}

void SaveConverter::ConvertToLatest(nlohmann::ordered_json& json) const {
  for (const auto& converter : converters) {
    if (!converter->CanConvert(json)) continue;
    engine::log::Info(
        "Using <color=yellow>{}</color> to convert save into <color=green>{}</color> "
        "version",
        converter->Name(), converter->GoalVersion());
    converter->Convert(json);
  }
}

}  // namespace corvane
