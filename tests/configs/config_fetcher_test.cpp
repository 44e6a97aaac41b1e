/*
 * Drives a config fetcher through its life: defaults are set, the fetch is started once, its end
 * is awaited, and values are read. A fake source answers either during StartFetching or when the
 * test calls Finish, and a hand-worked delay stands in for the time-out, so the tests decide which
 * of the two ends first without real waiting. Reads work only once the fetcher counts as loaded,
 * with fetched values laid over the defaults or with the defaults alone. The last test lets both
 * ends race on two threads.
 */
#include "configs/config_fetcher.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "configs/config_errors.h"
#include "configs/fake_config_service.h"
#include "support/case_name.h"
#include "support/log_capture.h"

namespace {

using configs_test::Answer;
using configs_test::FakeSource;
using configs_test::FetcherOver;
using corvane::ConfigPairs;
using engine::LogLevel;
using testing::ElementsAre;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;

// A delay the test ends by calling the captured callback.
struct ManualDelay {
  // Empty until the fetcher asks for a delay, so testing it also shows whether a delay was
  // requested at all.
  std::function<void()> elapsed;
  // The returned function keeps a pointer to this object, so the ManualDelay must stay in place
  // for as long as the function may be called.
  corvane::ConfigDelay Delay() {
    return [this](std::function<void()> callback) { elapsed = std::move(callback); };
  }
};

// Shared ownership lets a test keep the source after giving it to the fetcher, to set a failure,
// call Finish or look at what was logged.
std::shared_ptr<FakeSource> Source(ConfigPairs values, Answer answer = Answer::AtOnce) {
  auto source = std::make_shared<FakeSource>();
  source->values = std::move(values);
  source->answer = answer;
  return source;
}

TEST(ConfigFetcherTest, RemoteValuesOverrideDefaultsKeyByKeyAndAddTheirOwn) {
  auto fetcher = FetcherOver(Source({{"names", "[\"remote\"]"}, {"only_remote", "1"}}));
  fetcher->SetDefault({{"names", "[\"built-in\"]"}, {"only_built_in", "2"}});
  fetcher->StartFetching();
  fetcher->Wait();
  EXPECT_EQ(fetcher->GetConfigOf("names"), "[\"remote\"]");
  EXPECT_EQ(fetcher->GetConfigOf("only_built_in"), "2");
  EXPECT_EQ(fetcher->GetConfigOf("only_remote"), "1");
  // ElementsAre checks the order as well as the content, and a key present on both sides appears
  // once.
  EXPECT_THAT(fetcher->GetAllConfigPairs(),
              ElementsAre(Pair("names", "[\"remote\"]"), Pair("only_built_in", "2"),
                          Pair("only_remote", "1")));
}

TEST(ConfigFetcherTest, KeysThatDifferOnlyInLetterCaseAreOneKey) {
  auto fetcher = FetcherOver(Source({{"Level_Main", "[2]"}}));
  fetcher->SetDefault({{"LEVEL_MAIN", "[1]"}, {"Names", "[]"}});
  fetcher->StartFetching();
  EXPECT_EQ(fetcher->GetConfigOf("level_main"), "[2]");
  EXPECT_EQ(fetcher->GetConfigOf("NAMES"), "[]");
  // Three spellings went in, but LEVEL_MAIN and Level_Main are one entry, so two remain.
  EXPECT_EQ(fetcher->GetAllConfigPairs().size(), 2U);
}

TEST(ConfigFetcherTest, MissingKeyNamesEveryStoredKeySorted) {
  auto fetcher = FetcherOver(Source({{"zeta", "1"}, {"Alpha", "2"}}));
  fetcher->StartFetching();
  // The message shows keys in lower case, both the one asked for and the stored ones. The source
  // gives zeta before Alpha, so "alpha, zeta" proves the sorting.
  EXPECT_THAT([&] { (void)fetcher->GetConfigOf("Missing"); },
              ThrowsMessage<corvane::ConfigKeyNotFoundError>(
                  StrEq("Config of missing wasn't found. Available configs are: alpha, zeta")));
}

// Stored values, the prefix to collect by, and the exact text the merged array must have.
struct MultiCase {
  std::string name;
  ConfigPairs values;
  std::string prefix;
  std::string merged;
};

class MultiConfigTest : public testing::TestWithParam<MultiCase> {};

TEST_P(MultiConfigTest, MergesTheArraysOfEveryKeyWithThePrefix) {
  auto fetcher = FetcherOver(Source(GetParam().values));
  fetcher->StartFetching();
  EXPECT_EQ(fetcher->GetMultiConfigOf(GetParam().prefix), GetParam().merged);
}

// In TwoArrays the space around "  [3] \n" is dropped and the contents are joined with a comma,
// giving [1,2,3]. Empty and blank arrays must be skipped before joining, or a stray comma as in
// [,1] would break the JSON. When nothing remains the result is still an array, []. The last case
// also asks with LEVEL_ to show that letter case does not matter in a prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiConfigTest,
    testing::Values(
        MultiCase{
            "TwoArrays", {{"level_1", "[1,2]"}, {"level_2", "  [3] \n"}}, "level_", "[1,2,3]"},
        MultiCase{"NoKeyWithThePrefix", {{"names", "[1]"}}, "level_", "[]"},
        MultiCase{"EmptyArrayIsSkipped", {{"level_a", "[]"}, {"level_b", "[1]"}}, "level_", "[1]"},
        MultiCase{
            "BlankArrayIsSkipped", {{"level_a", "[1]"}, {"level_b", " [ \n ] "}}, "level_", "[1]"},
        MultiCase{"OnlyEmptyArrays", {{"level_a", "[]"}, {"level_b", "[]"}}, "level_", "[]"},
        MultiCase{"BlankValueIsSkipped", {{"level_a", "  "}, {"level_b", "[4]"}}, "LEVEL_", "[4]"}),
    support::CaseName());

// The source is never told to finish, so the fetch stays open. A read by prefix has to throw too:
// returning [] would look like a loaded config without matching keys.
TEST(ConfigFetcherTest, ReadingBeforeTheFetchWasHandledFails) {
  auto fetcher = FetcherOver(Source({{"names", "[]"}}, Answer::WhenTold));
  fetcher->StartFetching();
  EXPECT_THROW((void)fetcher->GetConfigOf("names"), corvane::ConfigsNotLoadedError);
  EXPECT_THROW((void)fetcher->GetMultiConfigOf("level_"), corvane::ConfigsNotLoadedError);
}

TEST(ConfigFetcherTest, StartsOnceAndTakesDefaultsOnlyBefore) {
  auto fetcher = FetcherOver(Source({}));
  ManualDelay delay;
  // Both ways of waiting refuse to run before the start, when there is no fetch that could end the
  // wait.
  EXPECT_THAT([&] { fetcher->WaitFor(delay.Delay(), [] {}); },
              ThrowsMessage<std::logic_error>(StrEq("You should call StartFetching first")));
  EXPECT_THAT([&] { fetcher->Wait(); },
              ThrowsMessage<std::logic_error>(StrEq("You should call StartFetching first")));
  fetcher->StartFetching();
  const std::string twice =
      "One instance of ConfigFetcher should only be started once! Beware that a lot of other "
      "parts of code could be already using the values provided by the first run. Hence getting "
      "other values will lead to inconsistencies in config values.";
  EXPECT_THAT([&] { fetcher->StartFetching(); }, ThrowsMessage<std::logic_error>(StrEq(twice)));
  // Defaults are refused after the start even when the set is empty, with the same message as a
  // second start.
  EXPECT_THAT([&] { fetcher->SetDefault({}); }, ThrowsMessage<std::logic_error>(StrEq(twice)));
}

TEST(ConfigFetcherTest, AlreadyLoadedCompletesAtOnceWithoutADelay) {
  support::LogCapture log;
  auto fetcher = FetcherOver(Source({}));
  fetcher->StartFetching();
  ManualDelay delay;
  bool done = false;
  fetcher->WaitFor(delay.Delay(), [&] { done = true; });
  EXPECT_TRUE(done);
  // The callback ran inside WaitFor and no delay was requested, so no late time-out can follow.
  EXPECT_FALSE(delay.elapsed);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Configs are already loaded, not waiting."));
}

TEST(ConfigFetcherTest, FailedFetchWithDefaultsIsLoadedWithThemAndReportsTheFailure) {
  support::LogCapture log;
  auto source = Source({{"names", "[\"remote\"]"}});
  // The failure is set before the fetcher starts, because this source answers during
  // StartFetching.
  source->failure = std::make_exception_ptr(std::runtime_error("server down"));
  auto fetcher = FetcherOver(source);
  fetcher->SetDefault({{"names", "[\"built-in\"]"}});
  fetcher->StartFetching();
  EXPECT_TRUE(fetcher->IsLoaded());
  EXPECT_EQ(fetcher->GetConfigOf("names"), "[\"built-in\"]");
  EXPECT_EQ(source->logged.size(), 1U);
  // The exact list fixes the order: the flag is first set to False for the failed fetch and then
  // to True once the defaults are in force.
  EXPECT_EQ(log.Texts(LogLevel::Info),
            (std::vector<std::string>{"Fetch over.", "Setting Fetcher IsLoaded to False",
                                      "Setting Fetcher IsLoaded to True"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Remote config loading error: canceled = False, faulted = True, "
                           "timedOut = False"));
}

// An empty but successful answer counts as loaded, as the test of an already loaded fetcher shows;
// a failure with no defaults to fall back on does not. Reads therefore report configs that are not
// loaded, not a missing key.
TEST(ConfigFetcherTest, FailedFetchWithoutDefaultsStaysUnloaded) {
  auto source = Source({});
  source->failure = std::make_exception_ptr(std::runtime_error("broken"));
  auto fetcher = FetcherOver(source);
  fetcher->StartFetching();
  EXPECT_FALSE(fetcher->IsLoaded());
  EXPECT_THROW((void)fetcher->GetConfigOf("names"), corvane::ConfigsNotLoadedError);
}

// The 6-second answer: the delay ends first, the defaults are in force, and the answer that comes
// after is logged as a loading error and never applied.
TEST(ConfigFetcherTest, AFetchThatEndsAfterTheTimeoutIsIgnored) {
  support::LogCapture log;
  // The key added exists only in the remote answer, so it would give away a late answer that was
  // merged in.
  auto source = Source({{"names", "[\"remote\"]"}, {"added", "1"}}, Answer::WhenTold);
  auto fetcher = FetcherOver(source);
  fetcher->SetDefault({{"names", "[\"built-in\"]"}});
  fetcher->StartFetching();
  ManualDelay delay;
  int completions = 0;
  fetcher->WaitFor(delay.Delay(), [&] { ++completions; });
  // Stops the test if no delay was requested, since calling an empty std::function throws
  // std::bad_function_call.
  ASSERT_TRUE(delay.elapsed);
  delay.elapsed();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Configs fetching timeout reached."));
  EXPECT_EQ(fetcher->GetConfigOf("names"), "[\"built-in\"]");

  ASSERT_TRUE(source->Finish());
  // The late answer must not call the waiting code a second time.
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Remote config loading error: canceled = False, faulted = False, "
                           "timedOut = True"));
  EXPECT_EQ(fetcher->GetConfigOf("names"), "[\"built-in\"]");
  EXPECT_THROW((void)fetcher->GetConfigOf("added"), corvane::ConfigKeyNotFoundError);
}

// The reverse order of the test above: the fetch ends first, so the later time-out must neither
// complete the wait again, log its warning nor bring back the defaults.
TEST(ConfigFetcherTest, ADelayEndingAfterTheFetchChangesNothing) {
  support::LogCapture log;
  auto source = Source({{"names", "[\"remote\"]"}}, Answer::WhenTold);
  auto fetcher = FetcherOver(source);
  fetcher->SetDefault({{"names", "[\"built-in\"]"}});
  fetcher->StartFetching();
  ManualDelay delay;
  int completions = 0;
  fetcher->WaitFor(delay.Delay(), [&] { ++completions; });
  ASSERT_TRUE(source->Finish());
  EXPECT_EQ(completions, 1);
  delay.elapsed();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "Configs fetching timeout reached."));
  EXPECT_EQ(fetcher->GetConfigOf("names"), "[\"remote\"]");
}

// The fetch and the time-out end on two threads at once: whichever the fetcher took, the values
// in use agree with it, and are never some of each.
TEST(ConfigFetcherTest, LoadedOrTimedOutIsDecidedOnceAgainstTheValues) {
  // Which thread wins is up to the scheduler, so the race is repeated many times to give both
  // outcomes a chance.
  for (int round = 0; round < 200; ++round) {
    support::LogCapture log;
    ConfigPairs remote;
    ConfigPairs defaults;
    // Both sides have the same 50 keys with different values, so a single value from the wrong
    // side shows up as a mixture.
    for (int key = 0; key < 50; ++key) {
      remote.emplace_back("key_" + std::to_string(key), "remote");
      defaults.emplace_back("key_" + std::to_string(key), "built-in");
    }
    auto source = Source(remote, Answer::WhenTold);
    auto fetcher = FetcherOver(source);
    fetcher->SetDefault(defaults);
    fetcher->StartFetching();
    ManualDelay delay;
    // Atomic because the callback may run on either of the two threads.
    std::atomic<int> completions = 0;
    fetcher->WaitFor(delay.Delay(), [&] { ++completions; });
    // Both threads spin on this flag, so they leave their loops at nearly the same moment and not
    // in the order they were created.
    std::atomic<bool> go = false;
    std::thread fetchThread([&] {
      while (!go) {
      }
      source->Finish();
    });
    std::thread timeoutThread([&] {
      while (!go) {
      }
      delay.elapsed();
    });
    go = true;
    // Both joins come before the first ASSERT. An ASSERT returns from the test at once, and
    // destroying a thread that was not joined ends the whole program.
    fetchThread.join();
    timeoutThread.join();

    ASSERT_EQ(completions, 1);
    // The warning tells which side the fetcher took, and every value is then held against that
    // answer.
    const bool timedOut = log.Contains(LogLevel::Warning, "Configs fetching timeout reached.");
    const std::string expected = timedOut ? "built-in" : "remote";
    for (const auto& [key, value] : fetcher->GetAllConfigPairs())
      ASSERT_EQ(value, expected) << "round " << round << ", " << key;
  }
}

}  // namespace
