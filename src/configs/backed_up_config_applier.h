#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace corvane {

class IConfigProvider;

// Takes a value from the main source and, when reading or using it fails, from the backup.
class BackedUpConfigApplier {
 public:
  BackedUpConfigApplier(std::shared_ptr<IConfigProvider> primary,
                        std::shared_ptr<IConfigProvider> secondary)
      : Primary(std::move(primary)), Secondary(std::move(secondary)) {}

  // Runs `action` with the value of `key` from Primary, else from Secondary; when both fail,
  // throws the Secondary's failure. Each failure is logged with its full text.
  void ApplyConfigOf(std::string_view key, const std::function<void(const std::string&)>& action,
                     bool useMultiConfig) const;

  std::shared_ptr<IConfigProvider> Primary;
  std::shared_ptr<IConfigProvider> Secondary;
};

}  // namespace corvane
