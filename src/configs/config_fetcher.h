#pragma once

// One source's entries: the source's own values over the defaults it was given, keys compared in
// lower case. Started once; whether its values count as loaded or as timed out is decided once,
// under the lock that guards the values, so a fetch that ends after a time-out never mixes into
// values already in use.

#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "configs/config_service.h"
#include "engine/scene/field_visitor.h"

namespace corvane {

// The names the two fetchers are bound under.
enum class FetcherOrigin { Remote = 0, Local = 1 };

using ConfigPairs = std::vector<std::pair<std::string, std::string>>;

// Starts a wait that calls `elapsed` once when it is over, on any thread.
using ConfigDelay = std::function<void(std::function<void()> elapsed)>;

class IConfigProvider {
 public:
  virtual ~IConfigProvider() = default;
  // Throws ConfigsNotLoadedError before the fetch was handled, ConfigKeyNotFoundError for a key
  // that is not there.
  [[nodiscard]] virtual std::string GetConfigOf(std::string_view key) const = 0;
  // One JSON array merged from the arrays of every key that begins with `key`; "[]" for none.
  [[nodiscard]] virtual std::string GetMultiConfigOf(std::string_view key) const = 0;
};

// A placeholder that nothing uses.
class ConfigProvider final : public IConfigProvider {
 public:
  [[nodiscard]] std::string GetConfigOf(std::string_view key) const override;
  [[nodiscard]] std::string GetMultiConfigOf(std::string_view key) const override;
};

class IConfigFetcher {
 public:
  virtual ~IConfigFetcher() = default;
  virtual void StartFetching() = 0;
  virtual void SetDefault(const ConfigPairs& pairs) = 0;
  // `onDone` runs once, when the fetch has been handled or `delay` has elapsed, whichever is
  // first: at once when it has been handled already, otherwise on the thread that ended it.
  virtual void WaitFor(const ConfigDelay& delay, std::function<void()> onDone) = 0;
  // Blocks until the fetch has been handled.
  virtual void Wait() = 0;
  // Every key (lower case) and value, in insertion order.
  [[nodiscard]] virtual ConfigPairs GetAllConfigPairs() const = 0;
};

class ConfigFetcher final : public IConfigFetcher,
                            public IConfigProvider,
                            public std::enable_shared_from_this<ConfigFetcher> {
 public:
  // Always owned by a shared pointer: the fetch's callbacks hold it weakly.
  explicit ConfigFetcher(std::shared_ptr<IConfigServiceWrapper> serviceWrapper);

  [[nodiscard]] IConfigServiceWrapper& ServiceWrapper() const { return *serviceWrapper; }
  [[nodiscard]] bool IsLoaded() const;

  void StartFetching() override;
  void SetDefault(const ConfigPairs& pairs) override;
  void WaitFor(const ConfigDelay& delay, std::function<void()> onDone) override;
  void Wait() override;
  [[nodiscard]] ConfigPairs GetAllConfigPairs() const override;

  [[nodiscard]] std::string GetConfigOf(std::string_view key) const override;
  [[nodiscard]] std::string GetMultiConfigOf(std::string_view key) const override;

 private:
  // One WaitFor's completion: whichever of the fetch and the delay comes first runs it.
  struct Waiter {
    std::atomic<bool> done{false};
    std::function<void()> onDone;
    void Complete();
  };

  void OnFetchOver(ConfigFetchOutcome outcome);
  void OnTimeout(const std::shared_ptr<Waiter>& waiter);
  // Under the lock.
  void SetIsLoaded(bool value);
  void Store(const std::string& key, std::string value);
  [[nodiscard]] ConfigPairs ReadServiceValues() const;
  void CheckLoaded() const;

  std::shared_ptr<IConfigServiceWrapper> serviceWrapper;

  mutable std::mutex mutex;
  std::condition_variable handledSignal;
  ConfigPairs configs;
  std::map<std::string, std::size_t, std::less<>> positions;
  std::vector<std::shared_ptr<Waiter>> waiters;
  bool wasStarted = false;
  bool wasProvidedWithDefaultValues = false;
  bool wasFetchingTimedOut = false;
  bool isLoaded = false;
  // Loaded or not has been decided.
  bool fetchOver = false;
  // ...and every waiter told: Wait returns.
  bool handled = false;
};

[[nodiscard]] std::string ToLowerKey(std::string_view key);

}  // namespace corvane

namespace engine {
template <>
struct EnumNameTable<corvane::FetcherOrigin> {
  static constexpr std::array<EnumName, 2> kNames{{{"Remote", 0}, {"Local", 1}}};
};
}  // namespace engine
