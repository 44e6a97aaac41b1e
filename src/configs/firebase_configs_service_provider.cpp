/*
 * Supplies the remote configuration source by collecting engine services, settling the URL and
 * building a client inside a wrapper. Inject must run before CreateWrapper, which dereferences the
 * file system, clock and world obtained there.
 */
#include "configs/firebase_configs_service_provider.h"

#include <utility>

#include "configs/firebase_remote_config_wrapper.h"
#include "core/app_environment.h"
#include "core/inspector_settings.h"
#include "di/injector.h"
#include "engine/assets/resources.h"
#include "engine/loop/wall_clock.h"
#include "engine/scene/world.h"
#include "engine/storage/file_system.h"
#include "services/remote_config/remote_config_client.h"
#include "services/remote_config/remote_config_settings.h"

namespace corvane {

namespace {

// Exists only as an injection target through which Inject reads the settings; the URL is copied
// out before it goes away.
class RemoteConfigSettingsHolder final : public InspectorSettings<services::RemoteConfigSettings> {
};

}  // namespace

FirebaseConfigsServiceProvider::FirebaseConfigsServiceProvider(
    std::optional<std::string> urlOverride)
    : url(std::move(urlOverride)) {}

void FirebaseConfigsServiceProvider::Inject(Injector& injector) {
  resources = injector.Get<engine::Resources>();
  files = injector.Get<engine::IFileSystem>();
  wallClock = injector.Get<engine::IWallClock>();
  world = injector.Get<engine::World>();
  // Any override wins, even an empty string, since only its presence is tested. Without override
  // or settings the URL stays unset, and CreateWrapper passes on an empty one.
  if (!url) {
    RemoteConfigSettingsHolder settings;
    injector.Inject(settings);
    if (settings.Data() != nullptr) url = settings.Data()->remoteConfigUrl;
  }
}

std::shared_ptr<IConfigServiceWrapper> FirebaseConfigsServiceProvider::CreateWrapper() {
  services::RemoteConfigClientDef def;
  def.url = url.value_or(std::string());
  def.cacheFile = AppEnvironment::Of(*world).Setup().dataFolder / kCacheFileName;
  auto client = std::make_shared<services::RemoteConfigClient>(*files, *wallClock, std::move(def));
  return std::make_shared<FirebaseRemoteConfigWrapper>(std::move(client));
}

}  // namespace corvane
