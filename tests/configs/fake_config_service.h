/*
 * Provides a configuration source that tests script through a shared FakeSource. A FakeProvider
 * hands out FakeWrappers that all read that one source, so a test can change values or end a fetch
 * after the code under test has taken its wrapper. A fetch either reports back inside FetchAsync
 * or leaves its callback in the source until Finish is called. FakeFactory and FetcherOver wrap
 * this up for tests that start from providers or from a single fetcher.
 */
#pragma once

// A configuration source made to order: its values, and whether its fetch ends at once or when
// the test says.

#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "configs/config_fetcher.h"
#include "configs/config_service.h"

namespace configs_test {

enum class Answer { AtOnce, WhenTold };

// What the test holds on to; the wrapper reads it.
struct FakeSource {
  corvane::ConfigPairs values;
  Answer answer = Answer::AtOnce;
  // Reported only by a fetch that answers at once; a held one gets its outcome from the argument
  // of Finish.
  std::exception_ptr failure;
  std::vector<std::string> logged;

  // Guards only the pending callback, which the fetching thread stores and the test thread takes.
  // Values and the answer mode are read without it, so set them before the fetch starts.
  std::mutex mutex;
  corvane::ConfigFetchDone pending;

  // Ends a WhenTold fetch, on the calling thread; false when none is waiting.
  bool Finish(corvane::ConfigFetchOutcome outcome = {}) {
    corvane::ConfigFetchDone done;
    {
      // The callback is taken under the lock but called after it is released, so a callback that
      // starts another fetch does not block on this mutex.
      std::lock_guard lock(mutex);
      done = std::move(pending);
      // A moved-from callable need not be empty. Clearing it makes a second Finish return false.
      pending = nullptr;
    }
    if (!done) return false;
    done(std::move(outcome));
    return true;
  }
};

class FakeWrapper final : public corvane::IConfigServiceWrapper {
 public:
  explicit FakeWrapper(std::shared_ptr<FakeSource> source) : source(std::move(source)) {}

  void FetchAsync(corvane::ConfigFetchDone onOver) override {
    if (source->answer == Answer::WhenTold) {
      std::lock_guard lock(source->mutex);
      source->pending = std::move(onOver);
      return;
    }
    onOver({.failure = source->failure});
  }
  bool ApplyFetched() override { return true; }
  // The requested prefix is ignored and every key is returned.
  std::vector<std::string> GetKeys(std::string_view) override {
    std::vector<std::string> keys;
    for (const auto& [key, value] : source->values)
      keys.push_back(key);
    return keys;
  }
  std::unique_ptr<corvane::IConfigValueWrapper> GetValue(std::string_view key,
                                                         std::string_view) override {
    for (const auto& [stored, value] : source->values) {
      // Keys must match exactly, letter case included, and the first match wins. The null argument
      // stands where a text preprocessor could go.
      if (stored == key) return std::make_unique<corvane::ConfigValueWrapper>(value, nullptr);
    }
    throw std::out_of_range("no value");
  }
  void LogExceptionDetails(const std::exception_ptr&) override {
    source->logged.push_back("logged");
  }

 private:
  std::shared_ptr<FakeSource> source;
};

class FakeProvider final : public corvane::IConfigServiceProvider {
 public:
  FakeProvider(std::string name, int priority, std::shared_ptr<FakeSource> source)
      : name(std::move(name)), priority(priority), source(std::move(source)) {}

  [[nodiscard]] std::string Name() const override { return name; }
  [[nodiscard]] int Priority() const override { return priority; }
  [[nodiscard]] std::shared_ptr<corvane::IConfigServiceWrapper> CreateWrapper() override {
    return std::make_shared<FakeWrapper>(source);
  }

 private:
  std::string name;
  int priority;
  std::shared_ptr<FakeSource> source;
};

inline corvane::ConfigServiceProviderFactory FakeFactory(std::string name, int priority,
                                                         std::shared_ptr<FakeSource> source) {
  // Each call copies the captured name and source, so the factory can be called repeatedly and
  // every provider it makes shares the same source.
  return [name = std::move(name), priority, source = std::move(source)] {
    return std::make_unique<FakeProvider>(name, priority, source);
  };
}

// A fetcher over a fake source, with or without defaults.
inline std::shared_ptr<corvane::ConfigFetcher> FetcherOver(std::shared_ptr<FakeSource> source) {
  return std::make_shared<corvane::ConfigFetcher>(std::make_shared<FakeWrapper>(std::move(source)));
}

}  // namespace configs_test
