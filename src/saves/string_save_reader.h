#pragma once

#include <optional>
#include <string>

#include "saves/save_io.h"

namespace corvane {

// A save given as Base64 text (pasted from a report, say), read like a store. Not bound in
// this game.
class StringSaveReader final : public ISaveIoReader {
 public:
  explicit StringSaveReader(std::optional<std::string> key) : key(std::move(key)) {}

  // The decoded bytes. Fails with std::invalid_argument ("key is null") without a key, and
  // ("key is not Base64") for text that is not standard Base64.
  [[nodiscard]] engine::Task<std::optional<SaveBytes>> Read() override;

 private:
  std::optional<std::string> key;
};

}  // namespace corvane
