/*
 * Serves configuration values from text resources held in a map. FetchAsync rebuilds the map
 * through Load and calls back before it returns; GetKeys and GetValue answer from that map alone,
 * so they find nothing before the first fetch. ResourcesConfigs just carries the injected
 * resources into each new wrapper.
 */
#include "configs/resources_configs.h"

#include <stdexcept>

#include "configs/config_errors.h"
#include "di/injector.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/log/logged_call.h"

namespace corvane {

ResourcesConfigWrapper::ResourcesConfigWrapper(std::shared_ptr<engine::Resources> resources)
    : resources(std::move(resources)) {}

void ResourcesConfigWrapper::Load() {
  const std::string prefix = std::string(kFolder) + "/";
  for (const std::string& path : resources->ListWithDuplicates<engine::TextAsset>(kFolder)) {
    // The prefix includes the slash, so "Configs/economy" loses 8 characters and becomes the key
    // "economy".
    const std::string name = path.substr(prefix.size());
    if (values.contains(name)) {
      throw std::runtime_error("Two config resources are named " + name +
                               ": keep one file per key under " + prefix);
    }
    // Only the reading is guarded: an unreadable resource costs one key, while the duplicate error
    // above leaves Load and fails the whole fetch.
    try {
      const auto text = resources->Load<engine::TextAsset>(path);
      if (text != nullptr) values.emplace(name, text->text);
    } catch (const std::exception& error) {
      engine::log::Error("Config resource {} cannot be read, it is left out: {}", name,
                         error.what());
    }
  }
}

void ResourcesConfigWrapper::FetchAsync(ConfigFetchDone onOver) {
  ConfigFetchOutcome outcome;
  try {
    // Without this a second fetch would meet the names of the first and report them as duplicates.
    values.clear();
    Load();
  } catch (...) {
    outcome.failure = std::current_exception();
  }
  // Called outside the try, so an exception from the callback is not mistaken for a loading
  // failure and the callback is not run twice.
  onOver(std::move(outcome));
}

std::vector<std::string> ResourcesConfigWrapper::GetKeys(std::string_view) {
  std::vector<std::string> keys;
  for (const auto& [name, text] : values)
    keys.push_back(name);
  return keys;
}

std::unique_ptr<IConfigValueWrapper> ResourcesConfigWrapper::GetValue(std::string_view key,
                                                                      std::string_view) {
  const auto found = values.find(key);
  // A missing key gives an empty value, not an error. The view into the map need only last until
  // the wrapper is built, as that stores its own string.
  const std::string_view text = found == values.end() ? std::string_view() : found->second;
  return std::make_unique<ConfigValueWrapper>(text, &PreprocessNewlines);
}

void ResourcesConfigWrapper::LogExceptionDetails(const std::exception_ptr& failure) {
  engine::log::Error("{}", DescribeConfigFailure(failure));
}

void ResourcesConfigs::Inject(Injector& injector) {
  resources = injector.Get<engine::Resources>();
}

std::shared_ptr<IConfigServiceWrapper> ResourcesConfigs::CreateWrapper() {
  return std::make_shared<ResourcesConfigWrapper>(resources);
}

}  // namespace corvane
