#pragma once

// One step of bringing a save's JSON object to another serialization version.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace corvane {

class IncrementalSaveConverter {
 public:
  virtual ~IncrementalSaveConverter() = default;

  [[nodiscard]] virtual bool CanConvertFromVersion(std::int32_t version) const = 0;
  [[nodiscard]] virtual std::int32_t GoalVersion() const = 0;

  // False for a save without "header"; otherwise whether its version is one this converts.
  // Throws SaveFormatError for a header whose version is missing or not a number.
  [[nodiscard]] bool CanConvert(const nlohmann::ordered_json& json) const;
  // Writes GoalVersion into the header as a decimal string, then converts the rest.
  void Convert(nlohmann::ordered_json& json) const;
  // The class's own name, as the conversion log line shows it.
  [[nodiscard]] std::string Name() const;

 protected:
  virtual void ConvertInternal(nlohmann::ordered_json& json) const = 0;
};

// Saves older than `minVersionNotToDrop` lose everything, the header included: the player starts
// afresh.
class DropOlderSavesConverter final : public IncrementalSaveConverter {
 public:
  explicit DropOlderSavesConverter(std::int32_t minVersionNotToDrop)
      : minVersionNotToDrop(minVersionNotToDrop) {}

  [[nodiscard]] bool CanConvertFromVersion(std::int32_t version) const override {
    return version < minVersionNotToDrop;
  }
  [[nodiscard]] std::int32_t GoalVersion() const override { return minVersionNotToDrop; }

 protected:
  void ConvertInternal(nlohmann::ordered_json& json) const override;

 private:
  std::int32_t minVersionNotToDrop;
};

// A version step that only added content: the save passes unchanged.
class NewContentSaveConverter final : public IncrementalSaveConverter {
 public:
  NewContentSaveConverter(std::int32_t from, std::int32_t to) : from(from), to(to) {}

  [[nodiscard]] bool CanConvertFromVersion(std::int32_t version) const override {
    return version == from;
  }
  [[nodiscard]] std::int32_t GoalVersion() const override { return to; }

 protected:
  void ConvertInternal(nlohmann::ordered_json& /*json*/) const override {}

 private:
  std::int32_t from;
  std::int32_t to;
};

// A save from a newer build keeps only its header.
class SaveFromNewVersionConverter final : public IncrementalSaveConverter {
 public:
  explicit SaveFromNewVersionConverter(std::int32_t currentVersion)
      : currentVersion(currentVersion) {}

  [[nodiscard]] bool CanConvertFromVersion(std::int32_t version) const override {
    return version > currentVersion;
  }
  [[nodiscard]] std::int32_t GoalVersion() const override { return currentVersion + 1; }

 protected:
  void ConvertInternal(nlohmann::ordered_json& json) const override;

 private:
  std::int32_t currentVersion;
};

}  // namespace corvane
