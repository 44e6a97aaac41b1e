#pragma once

// The stores a save is read from and written to: the local file store, and a remote one for
// games that have it. This game binds the local file store under both names.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/async/task.h"

namespace corvane {

using SaveBytes = std::vector<std::byte>;

// Which copy of a stored save.
enum class StoredCopy { Latest, Backup };

class ISaveIoReader {
 public:
  virtual ~ISaveIoReader() = default;

  // What is stored, or none when nothing is. Fails when it cannot be read.
  [[nodiscard]] virtual engine::Task<std::optional<SaveBytes>> Read() = 0;
  // The copy kept before the last write, for when the latest is missing or unreadable; none
  // when the store keeps none.
  [[nodiscard]] virtual engine::Task<std::optional<SaveBytes>> ReadBackup() {
    return engine::CompletedTask(std::optional<SaveBytes>());
  }
  // That copy could not be read or applied whole: the store keeps it aside, so that no later
  // write destroys it. Nothing when the store cannot.
  virtual void KeepAside(StoredCopy /*copy*/) {}
};

class ISaveIoWriter {
 public:
  virtual ~ISaveIoWriter() = default;

  // True when stored, or when a save built after this one (a higher build number) is stored
  // already: a store never replaces a save with one built before it. 0: not ordered.
  [[nodiscard]] virtual engine::Task<bool> Write(SaveBytes data, std::uint64_t buildNumber) = 0;
};

class ISaveIoWorker : public ISaveIoReader, public ISaveIoWriter {};

// The names of the two stores.
struct SaveOrigin {
  static constexpr std::string_view Local = "Offline";
  static constexpr std::string_view Remote = "Online";
};

}  // namespace corvane
