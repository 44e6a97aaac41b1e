#pragma once

// A SaveModel as the save's JSON object and back: "header" first, then one member per
// component under its key, in the model's order.

#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "saves/save_component_types.h"
#include "saves/save_header_json.h"
#include "saves/save_model.h"

namespace corvane {

class SaveModelConverter {
 public:
  static constexpr std::string_view HeaderKey = kHeaderKey;

  explicit SaveModelConverter(std::shared_ptr<const SaveComponentTypes> saveTypes);

  // A component whose class has no key is left out, without a message.
  [[nodiscard]] nlohmann::ordered_json Write(const SaveModel& model) const;
  // Members in file order: the header (a second one is "Duplicate header in save file"), then
  // components by key; unknown keys are ignored. A component may carry a "$type" naming one of
  // the registered component classes, which is then read; any other "$type" is an error. Without
  // a header the save gets `fallbackHeader`. Throws SaveFormatError.
  [[nodiscard]] std::shared_ptr<const SaveModel> Read(
      const nlohmann::ordered_json& json, const SerializationHeader& fallbackHeader) const;

  [[nodiscard]] const SaveComponentTypes& SaveTypes() const { return *saveTypes; }

 private:
  [[nodiscard]] const SaveComponentType& TypeOf(std::string_view key,
                                                const nlohmann::ordered_json& value,
                                                const SaveComponentType& keyType) const;

  std::shared_ptr<const SaveComponentTypes> saveTypes;
};

}  // namespace corvane
