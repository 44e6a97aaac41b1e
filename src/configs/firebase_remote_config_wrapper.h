#pragma once

// The remote source: the remote configuration service through our own client of it
// (services/remote_config).

#include <memory>

#include "configs/config_service.h"

namespace services {
class RemoteConfigClient;
}  // namespace services

namespace corvane {

class FirebaseRemoteConfigWrapper final : public IConfigServiceWrapper {
 public:
  explicit FirebaseRemoteConfigWrapper(std::shared_ptr<services::RemoteConfigClient> client);

  // Takes cached values up to an hour old without asking the server.
  void FetchAsync(ConfigFetchDone onOver) override;
  bool ApplyFetched() override;
  std::vector<std::string> GetKeys(std::string_view configNamespace) override;
  std::unique_ptr<IConfigValueWrapper> GetValue(std::string_view key,
                                                std::string_view configNamespace) override;
  void LogExceptionDetails(const std::exception_ptr& failure) override;
  void AbortFetch() override;

 private:
  std::shared_ptr<services::RemoteConfigClient> client;
};

}  // namespace corvane
