#pragma once

// The configuration steps of the start-up sequence.

#include <chrono>
#include <memory>

#include "di/command.h"

namespace engine {
class Engine;
class IWallClock;
}  // namespace engine

namespace corvane {

class ConfigTimeouts;
class ConfigTypeFiller;
class IConfigFetcher;
class IConfigurableProvider;

// Reads the built-in values, makes them the remote fetcher's defaults and starts the remote
// fetch, without waiting for it.
class InitConfigsFetchingCommand final : public Command {
 public:
  void Inject(Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<IConfigFetcher> localFetcher;
  std::shared_ptr<IConfigFetcher> remoteFetcher;
};

// Holds the sequence until the remote fetch has been handled or kWaitLimit has passed on the wall
// clock, counted from this command's start, then fills every configuration object on the main
// thread. Whatever fails is logged and the sequence goes on.
class ApplyFetchedConfigsCommand final : public Command {
 public:
  static constexpr std::chrono::milliseconds kWaitLimit{5000};

  void Inject(Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<IConfigFetcher> remoteFetcher;
  std::shared_ptr<ConfigTypeFiller> configTypeFiller;
  std::shared_ptr<IConfigurableProvider> configurableProvider;
  std::shared_ptr<ConfigTimeouts> timeouts;
  std::shared_ptr<engine::Engine> engine;
  std::shared_ptr<engine::IWallClock> wallClock;
};

}  // namespace corvane
