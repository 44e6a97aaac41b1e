#pragma once

// The built-in source: every text resource under "Configs/", its file name (without extension)
// the key and its whole text the value.

#include <map>
#include <memory>
#include <string>

#include "configs/config_service.h"

namespace engine {
class Resources;
}  // namespace engine

namespace corvane {

class ResourcesConfigWrapper final : public IConfigServiceWrapper {
 public:
  static constexpr const char* kFolder = "Configs";

  explicit ResourcesConfigWrapper(std::shared_ptr<engine::Resources> resources);

  // Reads them all and completes at once. Two resources of one name fail it; one that cannot be
  // read is logged and left out.
  void FetchAsync(ConfigFetchDone onOver) override;
  bool ApplyFetched() override { return true; }
  std::vector<std::string> GetKeys(std::string_view configNamespace) override;
  std::unique_ptr<IConfigValueWrapper> GetValue(std::string_view key,
                                                std::string_view configNamespace) override;
  void LogExceptionDetails(const std::exception_ptr& failure) override;

 private:
  void Load();

  std::shared_ptr<engine::Resources> resources;
  std::map<std::string, std::string, std::less<>> values;
};

class ResourcesConfigs final : public IConfigServiceProvider {
 public:
  [[nodiscard]] std::string Name() const override { return "Resources Configs"; }
  [[nodiscard]] int Priority() const override { return 0; }
  void Inject(Injector& injector) override;
  [[nodiscard]] std::shared_ptr<IConfigServiceWrapper> CreateWrapper() override;

 private:
  std::shared_ptr<engine::Resources> resources;
};

}  // namespace corvane
