#pragma once

// Hooks for games whose saves carry metadata that decides between two copies. No type of this
// game implements them, so a save's meta stays empty.

#include <memory>
#include <optional>

#include "saves/date_time.h"

namespace corvane {

class SaveData;

template <typename T = void>
class SaveMeta;

struct CompareResult {
  bool AreEqual = false;
  // The meta judged better.
  std::shared_ptr<const SaveMeta<void>> BestOne;
};

template <>
class SaveMeta<void> : public std::enable_shared_from_this<SaveMeta<void>> {
 public:
  virtual ~SaveMeta() = default;
  [[nodiscard]] virtual bool IsEqualTo(const SaveMeta& other) const = 0;
  // None when the two cannot be compared.
  [[nodiscard]] virtual std::optional<CompareResult> CompareTo(const SaveMeta& other) const = 0;
};

// T is the concrete meta type; metas of other types are never equal and do not compare.
template <typename T>
class SaveMeta : public SaveMeta<void> {
 public:
  [[nodiscard]] bool IsEqualTo(const SaveMeta<void>& other) const final {
    const auto* same = dynamic_cast<const T*>(&other);
    return same != nullptr && IsEqualToInternal(*same);
  }
  [[nodiscard]] std::optional<CompareResult> CompareTo(const SaveMeta<void>& other) const final {
    const auto* same = dynamic_cast<const T*>(&other);
    if (same == nullptr) return std::nullopt;
    return CompareToInternal(*same);
  }

 protected:
  [[nodiscard]] virtual bool IsEqualToInternal(const T& other) const = 0;
  [[nodiscard]] virtual CompareResult CompareToInternal(const T& other) const = 0;
};

class ISaveMetaExtractor {
 public:
  virtual ~ISaveMetaExtractor() = default;
  [[nodiscard]] virtual std::shared_ptr<const SaveMeta<>> GetMeta(const SaveData& save) const = 0;
};

struct SaveMetaInfo {
  DateTime LastSave;
};

}  // namespace corvane
