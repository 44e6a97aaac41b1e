/*
 * Fetches one source's key-value pairs and serves them to readers. StartFetching sends off the
 * fetch, whose callback lands in OnFetchOver; that merges the source's values over the defaults
 * and then completes the waiters that WaitFor enlisted. OnTimeout may complete a waiter earlier
 * and mark the fetch as timed out. One mutex guards the table and the flags, while waiter
 * callbacks run outside it. SetDefault has to come before StartFetching, WaitFor and Wait after
 * it.
 */
#include "configs/config_fetcher.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "configs/config_errors.h"
#include "engine/log/log.h"
#include "engine/log/logged_call.h"

namespace corvane {

namespace {

constexpr const char* kStartedTwice =
    "One instance of ConfigFetcher should only be started once! Beware that a lot of other parts "
    "of code could be already using the values provided by the first run. Hence getting other "
    "values will lead to inconsistencies in config values.";
constexpr const char* kNotStarted = "You should call StartFetching first";
constexpr const char* kNotLoaded =
    "You should not call this method until the end of the fetching process. Use WaitFor to wait "
    "for it to finish.Providing you with default values here may lead to inconsistencies between "
    "default and server-config values!";

const char* TrueFalse(bool value) {
  return value ? "True" : "False";
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char character) {
    // std::isspace is undefined for negative values, which bytes above 127 become where char is
    // signed.
    return std::isspace(static_cast<unsigned char>(character)) != 0;
  };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

std::string JoinKeys(const std::vector<std::string>& keys) {
  std::string joined;
  for (const std::string& key : keys)
    joined += (joined.empty() ? "" : ", ") + key;
  return joined.empty() ? "none" : joined;
}

}  // namespace

std::string ToLowerKey(std::string_view key) {
  std::string lower(key);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char character) {
    return static_cast<char>(std::tolower(character));
  });
  return lower;
}

std::string ConfigProvider::GetConfigOf(std::string_view) const {
  throw std::logic_error("ConfigProvider.GetConfigOf is not implemented");
}

std::string ConfigProvider::GetMultiConfigOf(std::string_view) const {
  throw std::logic_error("ConfigProvider.GetMultiConfigOf is not implemented");
}

void ConfigFetcher::Waiter::Complete() {
  if (done.exchange(true)) return;
  // Moved into a local so that the callback's captures are let go when this call ends, even while
  // the delay's closure still holds the waiter.
  std::function<void()> callback = std::move(onDone);
  engine::CallLogged("Config waiting callback", callback);
}

ConfigFetcher::ConfigFetcher(std::shared_ptr<IConfigServiceWrapper> serviceWrapper)
    : serviceWrapper(std::move(serviceWrapper)) {}

bool ConfigFetcher::IsLoaded() const {
  std::lock_guard lock(mutex);
  return isLoaded;
}

void ConfigFetcher::SetIsLoaded(bool value) {
  isLoaded = value;
  engine::log::Info("Setting Fetcher IsLoaded to {0}", TrueFalse(value));
}

// Expects a key already in lower case. `positions` maps each key to its index in `configs`;
// entries are never erased, so the indexes stay valid. A replaced value keeps its old place, and a
// new key gets the size before the append as its index.
void ConfigFetcher::Store(const std::string& key, std::string value) {
  if (const auto found = positions.find(key); found != positions.end()) {
    configs[found->second].second = std::move(value);
    return;
  }
  positions.emplace(key, configs.size());
  configs.emplace_back(key, std::move(value));
}

void ConfigFetcher::StartFetching() {
  {
    // The lock must end with this block: OnFetchOver takes the same mutex and may run inside
    // FetchAsync on this thread.
    std::lock_guard lock(mutex);
    if (wasStarted) throw std::logic_error(kStartedTwice);
    // Before the fetch: a source that answers at once ends it inside FetchAsync.
    wasStarted = true;
  }
  const std::weak_ptr<ConfigFetcher> self = weak_from_this();
  try {
    serviceWrapper->FetchAsync([self](ConfigFetchOutcome outcome) {
      if (const auto fetcher = self.lock()) fetcher->OnFetchOver(std::move(outcome));
    });
  } catch (...) {
    // A source that throws instead of answering ends the fetch as well; otherwise nothing would
    // set `handled` and Wait would block for good.
    OnFetchOver({.failure = std::current_exception()});
  }
}

void ConfigFetcher::SetDefault(const ConfigPairs& pairs) {
  std::lock_guard lock(mutex);
  // Refused after the start, because Store would let a default overwrite a fetched value.
  if (wasStarted) throw std::logic_error(kStartedTwice);
  wasProvidedWithDefaultValues = true;
  for (const auto& [key, value] : pairs)
    Store(ToLowerKey(key), value);
}

// Under the lock: the source is read into a table of its own first, so that a source failing
// half-way leaves the defaults whole.
ConfigPairs ConfigFetcher::ReadServiceValues() const {
  serviceWrapper->ApplyFetched();
  ConfigPairs values;
  for (const std::string& key : serviceWrapper->GetKeys(""))
    values.emplace_back(ToLowerKey(key), serviceWrapper->GetValue(key, "")->StringValue());
  return values;
}

void ConfigFetcher::OnFetchOver(ConfigFetchOutcome outcome) {
  std::vector<std::shared_ptr<Waiter>> toComplete;
  {
    std::lock_guard lock(mutex);
    engine::log::Info("Fetch over.");
    fetchOver = true;
    bool loaded = !outcome.cancelled && !outcome.failure && !wasFetchingTimedOut;
    SetIsLoaded(loaded);
    if (loaded) {
      try {
        const ConfigPairs values = ReadServiceValues();
        std::vector<std::string> changed;
        std::vector<std::string> added;
        for (const auto& [key, value] : values) {
          // Compared before Store replaces the old value. A fetched value equal to its default
          // lands in neither list. When two source keys differ only in letter case, the later one
          // wins.
          const auto found = positions.find(key);
          if (found == positions.end()) {
            added.push_back(key);
          } else if (configs[found->second].second != value) {
            changed.push_back(key);
          }
          Store(key, value);
        }
        if (wasProvidedWithDefaultValues) {
          engine::log::Info("Fetched config values replace the defaults of: {}; add: {}",
                            JoinKeys(changed), JoinKeys(added));
        }
      } catch (...) {
        // A source that fails while being read is treated like a failed fetch from here on, and
        // the failure is logged below.
        outcome.failure = std::current_exception();
        loaded = false;
        SetIsLoaded(false);
      }
    }
    // A time-out outweighs being offline: once it has struck, the error branch reports the outcome
    // even for an offline fetch.
    if (!loaded && outcome.offline && !wasFetchingTimedOut) {
      engine::log::Info("Remote config not fetched, playing offline: {}",
                        DescribeConfigFailure(outcome.failure));
    } else if (!loaded) {
      engine::log::Error(
          "Remote config loading error: canceled = {0}, faulted = {1}, timedOut = {2}",
          TrueFalse(outcome.cancelled), TrueFalse(outcome.failure != nullptr),
          TrueFalse(wasFetchingTimedOut));
      if (outcome.failure) {
        engine::CallLogged("Reporting the config fetch's failure",
                           [&] { serviceWrapper->LogExceptionDetails(outcome.failure); });
      }
    }
    // With defaults given, a failed or late fetch still ends as loaded and readers get the
    // defaults. Without them a failed fetch stays unloaded, and reads throw.
    if (wasProvidedWithDefaultValues && !isLoaded) SetIsLoaded(true);
    // Taken out under the lock but completed after it, since a callback may read a value and so
    // lock the same mutex. No waiter is missed: with `fetchOver` set, WaitFor enlists no more.
    toComplete.swap(waiters);
  }
  for (const auto& waiter : toComplete)
    waiter->Complete();
  {
    std::lock_guard lock(mutex);
    // Set only after the callbacks above have returned, so none of them may call Wait on this
    // fetcher: it would wait for itself.
    handled = true;
  }
  handledSignal.notify_all();
}

void ConfigFetcher::OnTimeout(const std::shared_ptr<Waiter>& waiter) {
  {
    std::lock_guard lock(mutex);
    // The first delay to run out before the fetch ends decides for the whole fetcher, even if
    // other waiters allowed more time.
    if (!fetchOver && !isLoaded) {
      engine::log::Warning("Configs fetching timeout reached.");
      wasFetchingTimedOut = true;
    }
    // Finds nothing if OnFetchOver has already taken the list; Complete then settles which of the
    // two runs the callback.
    std::erase(waiters, waiter);
  }
  waiter->Complete();
}

void ConfigFetcher::WaitFor(const ConfigDelay& delay, std::function<void()> onDone) {
  auto waiter = std::make_shared<Waiter>();
  waiter->onDone = std::move(onDone);
  bool waiting = false;
  {
    std::lock_guard lock(mutex);
    if (!wasStarted) throw std::logic_error(kNotStarted);
    if (isLoaded) engine::log::Info("Configs are already loaded, not waiting.");
    // Asks `fetchOver`, not `isLoaded`: after a failed fetch no further completion would come.
    // Testing and enlisting under one lock leaves no gap for the fetch to end in between.
    waiting = !fetchOver;
    if (waiting) waiters.push_back(waiter);
  }
  if (!waiting) {
    waiter->Complete();
    return;
  }
  const std::weak_ptr<ConfigFetcher> self = weak_from_this();
  // Started without the lock, because a delay that elapses at once calls OnTimeout, which locks
  // the mutex.
  delay([self, waiter] {
    if (const auto fetcher = self.lock()) fetcher->OnTimeout(waiter);
  });
}

void ConfigFetcher::Wait() {
  std::unique_lock lock(mutex);
  if (!wasStarted) throw std::logic_error(kNotStarted);
  // The condition is tested before blocking, so a fetch handled earlier returns at once.
  handledSignal.wait(lock, [this] { return handled; });
}

ConfigPairs ConfigFetcher::GetAllConfigPairs() const {
  std::lock_guard lock(mutex);
  return configs;
}

void ConfigFetcher::CheckLoaded() const {
  // A timed-out fetcher may be read too: its table holds the defaults, or nothing, and a late
  // fetch no longer changes it.
  if (!isLoaded && !wasFetchingTimedOut) throw ConfigsNotLoadedError(kNotLoaded);
}

std::string ConfigFetcher::GetConfigOf(std::string_view key) const {
  std::lock_guard lock(mutex);
  CheckLoaded();
  const std::string lower = ToLowerKey(key);
  if (const auto found = positions.find(lower); found != positions.end())
    return configs[found->second].second;
  std::vector<std::string> keys;
  for (const auto& [stored, value] : configs)
    keys.push_back(stored);
  std::sort(keys.begin(), keys.end());
  std::string available;
  for (const std::string& stored : keys)
    available += (available.empty() ? "" : ", ") + stored;
  throw ConfigKeyNotFoundError("Config of " + lower +
                               " wasn't found. Available configs are: " + available);
}

// Splices the arrays as text, without parsing them, in the table's order. With "[1,2]", "[ ]" and
// "[3]" under matching keys, `merged` grows to "[1,2,", skips the blank one, becomes "[1,2,3," and
// ends as "[1,2,3]". The first and last characters of each value are dropped whatever they are.
std::string ConfigFetcher::GetMultiConfigOf(std::string_view key) const {
  std::lock_guard lock(mutex);
  CheckLoaded();
  const std::string prefix = ToLowerKey(key);
  std::string merged = "[";
  bool appended = false;
  for (const auto& [stored, value] : configs) {
    if (!stored.starts_with(prefix)) continue;
    const std::string_view trimmed = Trim(value);
    // Too short to hold both brackets, and the size minus 2 below would wrap around.
    if (trimmed.size() < 2) continue;
    // An empty array adds nothing: appending its nothing would leave a stray comma.
    const std::string_view inside = trimmed.substr(1, trimmed.size() - 2);
    if (Trim(inside).empty()) continue;
    merged.append(inside);
    merged.push_back(',');
    appended = true;
  }
  // Removes the last comma; with nothing appended it would remove the opening bracket instead.
  if (appended) merged.pop_back();
  merged.push_back(']');
  return merged;
}

}  // namespace corvane
