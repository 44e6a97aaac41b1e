#pragma once

#include <memory>

#include "saves/save_model.h"

namespace corvane {

// What reading one store gave: a model, nothing stored (Empty), or something stored that could
// not be read (Corrupted).
struct SaveParsingResult {
  std::shared_ptr<const SaveModel> model;
  bool hasErrors = false;

  [[nodiscard]] static SaveParsingResult Empty() { return {nullptr, false}; }
  [[nodiscard]] static SaveParsingResult Corrupted() { return {nullptr, true}; }
  [[nodiscard]] bool IsEmpty() const { return model == nullptr; }
};

}  // namespace corvane
