#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "saves/incremental_save_converter.h"

namespace corvane {

class ISaveConverter {
 public:
  virtual ~ISaveConverter() = default;

  virtual void AddConverter(std::shared_ptr<const IncrementalSaveConverter> converter) = 0;
  // Runs, in place, every converter whose turn it is: by goal version, and in order of addition
  // among equal goals, each asked afresh. Throws SaveFormatError for a header whose version is
  // missing or not a number.
  virtual void ConvertToLatest(nlohmann::ordered_json& json) const = 0;
};

class SaveConverter final : public ISaveConverter {
 public:
  void AddConverter(std::shared_ptr<const IncrementalSaveConverter> converter) override;
  void ConvertToLatest(nlohmann::ordered_json& json) const override;

 private:
  // Kept sorted by goal version.
  std::vector<std::shared_ptr<const IncrementalSaveConverter>> converters;
};

}  // namespace corvane
