#pragma once

#include <memory>
#include <optional>
#include <string>

#include "configs/config_service.h"

namespace engine {
class IFileSystem;
class IWallClock;
class Resources;
class World;
}  // namespace engine

namespace corvane {

// The remote source's provider. Its URL is `urlOverride` when given (the command line's or the
// environment's), else the setting remote_config_url of "Settings/RemoteConfigSettings".
class FirebaseConfigsServiceProvider final : public IConfigServiceProvider {
 public:
  // The last good answer, in the data folder.
  static constexpr const char* kCacheFileName = "remote_config_cache.json";

  explicit FirebaseConfigsServiceProvider(std::optional<std::string> urlOverride = std::nullopt);

  [[nodiscard]] std::string Name() const override { return "Firebase Remote Configs"; }
  [[nodiscard]] int Priority() const override { return 10; }
  void Inject(Injector& injector) override;
  [[nodiscard]] std::shared_ptr<IConfigServiceWrapper> CreateWrapper() override;

 private:
  // The override, or once injected the setting's; none when neither is there.
  std::optional<std::string> url;
  std::shared_ptr<engine::Resources> resources;
  std::shared_ptr<engine::IFileSystem> files;
  std::shared_ptr<engine::IWallClock> wallClock;
  std::shared_ptr<engine::World> world;
};

}  // namespace corvane
