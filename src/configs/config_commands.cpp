#include "configs/config_commands.h"

#include <exception>
#include <utility>

#include "configs/config_errors.h"
#include "configs/config_fetcher.h"
#include "configs/config_timeouts.h"
#include "configs/config_type_filler.h"
#include "configs/configurable_provider.h"
#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/loop/wall_clock.h"

namespace corvane {

namespace {

// A headless run holds its frames a little past the limit: the time-out's own post-back then
// ends the hold, not the hold's deadline.
constexpr std::chrono::milliseconds kHoldMargin{1000};

void FillAll(ConfigTypeFiller& filler, const IConfigurableProvider& provider) {
  try {
    for (const Configurable& configurable : provider.Configurables())
      filler.Fill(configurable);
  } catch (...) {
    engine::log::Error("Applying the fetched configs failed: {}",
                       DescribeConfigFailure(std::current_exception()));
  }
}

}  // namespace

void InitConfigsFetchingCommand::Inject(Injector& injector) {
  localFetcher = injector.Get<IConfigFetcher>(FetcherOrigin::Local);
  remoteFetcher = injector.Get<IConfigFetcher>(FetcherOrigin::Remote);
}

void InitConfigsFetchingCommand::Execute() {
  engine::log::Info("Init config fetching command");
  localFetcher->StartFetching();
  localFetcher->Wait();
  remoteFetcher->SetDefault(localFetcher->GetAllConfigPairs());
  remoteFetcher->StartFetching();
}

void ApplyFetchedConfigsCommand::Inject(Injector& injector) {
  remoteFetcher = injector.Get<IConfigFetcher>(FetcherOrigin::Remote);
  configTypeFiller = injector.Get<ConfigTypeFiller>();
  configurableProvider = injector.Get<IConfigurableProvider>();
  timeouts = injector.Get<ConfigTimeouts>();
  engine = injector.Get<engine::Engine>();
  wallClock = injector.Get<engine::IWallClock>();
}

void ApplyFetchedConfigsCommand::Execute() {
  const engine::MonotonicTime deadline = wallClock->Now() + kWaitLimit;
  engine::log::Info("Waiting at most {} ms for the remote configs", kWaitLimit.count());
  const ReleaseHandle release = Retain();
  // Filling always comes back through the main-thread queue, in the next frame's queue phase,
  // so that a start whose configuration is there at once and one that waits for a fast server
  // go on in the same frame.
  // Held weakly: the wait sits in the fetcher, which the filler reaches, until it ends.
  auto fill = [release, weakFiller = std::weak_ptr(configTypeFiller),
               weakProvider = std::weak_ptr(configurableProvider)] {
    const auto filler = weakFiller.lock();
    const auto provider = weakProvider.lock();
    if (!release.IsAlive() || !filler || !provider) return;
    FillAll(*filler, *provider);
    release.Release();
  };
  try {
    auto hold = std::make_shared<engine::OutsideWorkTracker::Token>(
        engine->OutsideWork().Begin("Remote configs fetching", deadline + kHoldMargin));
    engine::MainThreadQueue* queue = &engine->MainQueue();
    remoteFetcher->WaitFor(timeouts->Until(deadline), [queue, hold, fill] {
      queue->Post(fill);
      // After the post: a headless run waiting on the hold finds it there.
      hold->Release();
    });
  } catch (...) {
    engine::log::Error("Waiting for the fetched configs failed: {}",
                       DescribeConfigFailure(std::current_exception()));
    engine->MainQueue().Post(fill);
  }
}

}  // namespace corvane
