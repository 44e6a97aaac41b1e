#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "saves/save_model_converter.h"

namespace corvane {

class ISaveParser {
 public:
  virtual ~ISaveParser() = default;

  [[nodiscard]] virtual nlohmann::ordered_json ToJson(const SaveModel& model) const = 0;
  // The BSON document of ToJson's object, written straight from the model.
  [[nodiscard]] virtual std::vector<std::byte> ToBson(const SaveModel& model) const = 0;
  // Throws SaveFormatError for a structural error.
  [[nodiscard]] virtual std::shared_ptr<const SaveModel> FromJson(
      const nlohmann::ordered_json& json) const = 0;
};

class SaveParser final : public ISaveParser {
 public:
  using UtcNow = std::function<DateTime()>;

  // A save without header is taken as one of `currentVersion` made at `utcNow()`.
  SaveParser(std::shared_ptr<const SaveComponentTypes> saveTypes, std::int32_t currentVersion,
             UtcNow utcNow);

  [[nodiscard]] nlohmann::ordered_json ToJson(const SaveModel& model) const override;
  [[nodiscard]] std::vector<std::byte> ToBson(const SaveModel& model) const override;
  [[nodiscard]] std::shared_ptr<const SaveModel> FromJson(
      const nlohmann::ordered_json& json) const override;

 private:
  SaveModelConverter converter;
  std::int32_t currentVersion;
  UtcNow utcNow;
};

}  // namespace corvane
