#pragma once

// A source of configuration entries (built-in files, the remote service): its provider, which
// the module chooses by priority, and the wrapper the fetcher reads through.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configs/config_value_wrapper.h"

namespace corvane {

class Injector;

struct ConfigFetchOutcome {
  bool cancelled = false;
  // The source has nowhere to fetch from (no URL is set): a normal offline start, whose reason
  // is in `failure` and is logged as information, not as an error.
  bool offline = false;
  // Null unless the fetch failed.
  std::exception_ptr failure;
};

// Runs once when a fetch ends in any way, on whichever thread ended it.
using ConfigFetchDone = std::function<void(ConfigFetchOutcome)>;

class IConfigServiceWrapper {
 public:
  virtual ~IConfigServiceWrapper() = default;
  // Starts fetching the source's values; `onOver` is told when they are there, or why not.
  virtual void FetchAsync(ConfigFetchDone onOver) = 0;
  // Makes fetched values current.
  virtual bool ApplyFetched() = 0;
  virtual std::vector<std::string> GetKeys(std::string_view configNamespace) = 0;
  virtual std::unique_ptr<IConfigValueWrapper> GetValue(std::string_view key,
                                                        std::string_view configNamespace) = 0;
  // Reports a failed fetch.
  virtual void LogExceptionDetails(const std::exception_ptr& failure) = 0;
  // At exit: a fetch still under way ends now, as cancelled, instead of holding the exit.
  virtual void AbortFetch() {}
};

class IConfigServiceProvider {
 public:
  virtual ~IConfigServiceProvider() = default;
  [[nodiscard]] virtual std::string Name() const = 0;
  [[nodiscard]] virtual int Priority() const = 0;
  // Called once, before CreateWrapper, with the engine's services.
  virtual void Inject(Injector& /*injector*/) {}
  [[nodiscard]] virtual std::shared_ptr<IConfigServiceWrapper> CreateWrapper() = 0;
};

// The table the game gives the module instead of finding every provider class at run time.
using ConfigServiceProviderFactory = std::function<std::unique_ptr<IConfigServiceProvider>()>;
using ConfigServiceProviders = std::vector<ConfigServiceProviderFactory>;

}  // namespace corvane
