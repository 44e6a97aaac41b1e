/*
 * Hands a configuration value to the caller's action, from Primary first and from Secondary if
 * that throws. Lookup and action share one try block, so a value that is present but that the
 * action rejects also leads to the second source.
 */
#include "configs/backed_up_config_applier.h"

#include <exception>
#include <string>

#include "configs/config_errors.h"
#include "configs/config_fetcher.h"
#include "engine/log/log.h"

namespace corvane {

namespace {

void Apply(const IConfigProvider& provider, std::string_view key,
           const std::function<void(const std::string&)>& action, bool useMultiConfig) {
  action(useMultiConfig ? provider.GetMultiConfigOf(key) : provider.GetConfigOf(key));
}

}  // namespace

void BackedUpConfigApplier::ApplyConfigOf(std::string_view key,
                                          const std::function<void(const std::string&)>& action,
                                          bool useMultiConfig) const {
  const char* multi = useMultiConfig ? "True" : "False";
  try {
    // An action that throws half-way here runs again from its start with the Secondary's value;
    // whatever it changed before the throw stays changed.
    Apply(*Primary, key, action, useMultiConfig);
    return;
  } catch (...) {
    engine::log::Error(
        "Exception while applying primary config values for key {0}, mc: {1}:\r\n{2}", key, multi,
        DescribeConfigFailure(std::current_exception()));
  }
  try {
    Apply(*Secondary, key, action, useMultiConfig);
  } catch (...) {
    engine::log::Error(
        "Exception while applying secondary (!!!) config values for key {0}, mc: {1}:\r\n{2}", key,
        multi, DescribeConfigFailure(std::current_exception()));
    // The caller sees just this failure; the Primary's survives in the log alone.
    throw;
  }
}

}  // namespace corvane
