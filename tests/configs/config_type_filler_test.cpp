/*
 * Checks how ConfigTypeFiller fills the properties of a config object from a main and a backup
 * source, and what it logs when one fails. The fixture builds two fetchers over fake sources,
 * makes the backup's pairs the main one's defaults, and joins both in a BackedUpConfigApplier.
 * Small config classes declare properties that differ in key, priority, form and post-processor.
 * Post-processing writes to a shared journal, which is how the tests see its order, while failures
 * are read from the captured log. The last tests check the provider's one object per class and the
 * equality of empty post-processors.
 */
#include "configs/config_type_filler.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "configs/backed_up_config_applier.h"
#include "configs/config_property.h"
#include "configs/configurable_provider.h"
#include "configs/configurable_types.h"
#include "configs/fake_config_service.h"
#include "support/log_capture.h"

namespace {

using configs_test::FakeSource;
using configs_test::FetcherOver;
using corvane::ConfigJsonProperty;
using corvane::ConfigPairs;
using engine::LogLevel;

// One list for the whole process, since the test does not create the post-processors itself and
// has no instance to ask. Entries would leak from one test into the next if the fixture did not
// clear it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class JournalingPostProcessor final : public corvane::IConfigPostProcessor {
 public:
  void Process(const corvane::Configurable&, corvane::IConfigProperty& property) override {
    Journal().push_back("process " + std::string(property.Name()));
  }
};

// Does not derive from IConfigPostProcessor. PostProcessorType::Of still compiles with it, so the
// mistake shows only at run time, as a logged error.
class NotAPostProcessor {};

struct LevelSettings {
  float LevelLoadingDelay = 0.0f;
  void Visit(engine::FieldVisitor& visitor) {
    visitor.Field("LevelLoadingDelay", LevelLoadingDelay);
  }
};

// Each property finds its value in a different way, and one finds none, so a single Fill shows
// that a failure does not stop the others.
class LevelsConfig final : public corvane::IPostProcessable {
 public:
  // Without a key, the property's own name is used for the lookup.
  ConfigJsonProperty<std::vector<std::string>> Names{"Names", {}};
  ConfigJsonProperty<LevelSettings> Settings{"Settings", {.Key = "levels_settings"}};
  // Collects every key that starts with "level_" and joins the arrays. "levels_settings" stays out
  // because its sixth character is "s", not an underscore.
  ConfigJsonProperty<std::vector<std::int32_t>> Levels{"Levels",
                                                       {.Key = "level_", .IsMultiConfig = true}};
  ConfigJsonProperty<std::string> Missing{"Missing", {.Key = "nowhere"}};

  // The pointers lead into this object, so they are valid only while it lives. Missing comes last,
  // and a test below relies on that for the final error in the log.
  std::vector<corvane::IConfigProperty*> ConfigProperties() {
    return {&Names, &Settings, &Levels, &Missing};
  }
  // Records the fill state at the moment of the call, so a call made too early would show Names as
  // not filled.
  void PostProcess() override {
    Journal().push_back(std::string("post-process, names filled: ") +
                        (Names.IsFilled() ? "yes" : "no") +
                        ", missing filled: " + (Missing.IsFilled() ? "yes" : "no"));
  }
};

// Declared in an order that differs from the priorities. High and Also share priority 5, which
// makes the order among equals visible too.
class OrderedConfig {
 public:
  ConfigJsonProperty<int> Low{
      "Low",
      {.Priority = 1, .PostProcessor = corvane::PostProcessorType::Of<JournalingPostProcessor>()}};
  ConfigJsonProperty<int> High{
      "High",
      {.Priority = 5, .PostProcessor = corvane::PostProcessorType::Of<JournalingPostProcessor>()}};
  ConfigJsonProperty<int> Wrong{
      "Wrong", {.PostProcessor = corvane::PostProcessorType::Of<NotAPostProcessor>()}};
  ConfigJsonProperty<int> Also{
      "Also",
      {.Priority = 5, .PostProcessor = corvane::PostProcessorType::Of<JournalingPostProcessor>()}};
  std::vector<corvane::IConfigProperty*> ConfigProperties() { return {&Low, &High, &Wrong, &Also}; }
};

class PlainConfig {
 public:
  // The Plain form compiles as a property, but the filler accepts only the Json form.
  corvane::ConfigProperty<int, corvane::ConfigPropertyForm::Plain> Count{"Count", {}};
  std::vector<corvane::IConfigProperty*> ConfigProperties() { return {&Count}; }
};

class FillerTest : public testing::Test {
 protected:
  FillerTest() { Journal().clear(); }

  // Both sources answer at once, so each fetch is over when StartFetching returns and nothing has
  // to wait.
  void Start(ConfigPairs remote, ConfigPairs builtIn) {
    auto remoteSource = std::make_shared<FakeSource>();
    remoteSource->values = std::move(remote);
    auto builtInSource = std::make_shared<FakeSource>();
    builtInSource->values = std::move(builtIn);
    backup = FetcherOver(builtInSource);
    // The backup must be fetched first, because its pairs are read just below as the defaults of
    // the main fetcher.
    backup->StartFetching();
    main = FetcherOver(remoteSource);
    // Defaults go in before the main fetch, so the remote values are laid over them and keys the
    // remote lacks still resolve.
    main->SetDefault(backup->GetAllConfigPairs());
    main->StartFetching();
    auto applier = std::make_shared<corvane::BackedUpConfigApplier>(main, backup);
    filler = std::make_unique<corvane::ConfigTypeFiller>(
        std::make_shared<corvane::ConfigPropertyFillerFactory>(applier,
                                                               std::make_shared<corvane::Parser>()),
        std::make_shared<corvane::PostProcessorsFactory>());
  }

  // Declared first and so destroyed last: it outlives the fetchers and the filler.
  support::LogCapture log;
  std::shared_ptr<corvane::ConfigFetcher> main;
  std::shared_ptr<corvane::ConfigFetcher> backup;
  std::unique_ptr<corvane::ConfigTypeFiller> filler;
};

TEST_F(FillerTest, FillsEveryPropertyFromItsKeyOrItsOwnName) {
  // "NAMES" serves the property called "Names", so letter case does not matter in keys. The three
  // level arrays [1], [] and [2,3] join to 1, 2, 3; an empty one adds nothing and is no error.
  Start({{"NAMES", R"(["Ada"])"}}, {{"levels_settings", R"({"LevelLoadingDelay": 0.25})"},
                                    {"level_a", "[1]"},
                                    {"level_b", "[]"},
                                    {"level_c", "[2,3]"}});
  auto config = std::make_shared<LevelsConfig>();
  filler->Fill(corvane::ConfigurableTypes::Wrap(config));
  EXPECT_EQ(config->Names.Get(), (std::vector<std::string>{"Ada"}));
  EXPECT_FLOAT_EQ(config->Settings.Get().LevelLoadingDelay, 0.25f);
  EXPECT_EQ(config->Levels.Get(), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(FillerTest, AKeyMissingFromBothSourcesLogsThreeMessagesAndTheOthersFill) {
  Start({}, {{"names", R"(["Ada"])"}});
  auto config = std::make_shared<LevelsConfig>();
  filler->Fill(corvane::ConfigurableTypes::Wrap(config));
  EXPECT_TRUE(config->Names.IsFilled());
  EXPECT_FALSE(config->Missing.IsFilled());
  std::vector<std::string> aboutMissing;
  // Settings and Levels have no values here either and may log their own errors, so only lines
  // about this key are counted.
  for (const std::string& line : log.Texts(LogLevel::Error)) {
    if (line.find("nowhere") != std::string::npos) aboutMissing.push_back(line);
  }
  // An assertion, not an expectation, because the lines below index into the list.
  ASSERT_EQ(aboutMissing.size(), 3U);
  EXPECT_THAT(aboutMissing[0],
              testing::StartsWith("Exception while applying primary config values for key "
                                  "nowhere, mc: False:"));
  EXPECT_THAT(aboutMissing[1],
              testing::StartsWith("Exception while applying secondary (!!!) config values"));
  EXPECT_THAT(aboutMissing[2], testing::StartsWith("No such key in ConfigFetcher: nowhere. The"));
  // The outer message and its cause are joined by a line break and an arrow, so one entry holds
  // both.
  const std::string last = log.Texts(LogLevel::Error).back();
  EXPECT_THAT(last, testing::HasSubstr("No such key in ConfigFetcher: nowhere. The property will "
                                       "be unassigned.\r\n ---> Config of nowhere wasn't found."));
}

TEST_F(FillerTest, ARemoteValueThatDoesNotParseFallsBackToTheBuiltInOne) {
  Start({{"levels_settings", R"({"LevelLoadingDelay": "soon"})"}},
        {{"levels_settings", R"({"LevelLoadingDelay": 0.25})"}});
  auto config = std::make_shared<LevelsConfig>();
  // Drops what Start logged, leaving only the messages of Fill.
  log.Clear();
  filler->Fill(corvane::ConfigurableTypes::Wrap(config));
  EXPECT_FLOAT_EQ(config->Settings.Get().LevelLoadingDelay, 0.25f);
  int aboutSettings = 0;
  for (const std::string& line : log.Texts(LogLevel::Error))
    aboutSettings += line.find("for key levels_settings") != std::string::npos ? 1 : 0;
  // Exactly one error: the primary value fails, the built-in one then succeeds, and so no
  // secondary message follows.
  EXPECT_EQ(aboutSettings, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Exception while applying primary config values for key "
                           "levels_settings, mc: False:\r\nLevelLoadingDelay: expected a number, "
                           "got \"soon\""));
}

TEST_F(FillerTest, UnparsableInBothSourcesLeavesThePropertyEmptyAndSaysSo) {
  // The remote text is broken JSON. The built-in text is valid JSON, but its element is a number
  // where a string is needed, so both attempts fail for different reasons.
  Start({{"names", "{"}}, {{"names", "[1]"}});
  auto config = std::make_shared<LevelsConfig>();
  filler->Fill(corvane::ConfigurableTypes::Wrap(config));
  EXPECT_FALSE(config->Names.IsFilled());
  EXPECT_THAT(log.Texts(LogLevel::Error),
              testing::Contains(testing::StartsWith(
                  "Failed to fill property with key \"Names\". The property will be unassigned.")));
  // The first use of the empty property names its key.
  EXPECT_THAT([&] { (void)config->Names.Get(); },
              testing::ThrowsMessage<corvane::ConfigPropertyUnfilledError>(
                  testing::HasSubstr("\"Names\"")));
}

TEST_F(FillerTest, PostProcessRunsAfterEveryPropertyEvenWhenSomeFailed) {
  Start({}, {{"names", R"(["Ada"])"}});
  auto config = std::make_shared<LevelsConfig>();
  filler->Fill(corvane::ConfigurableTypes::Wrap(config));
  // These properties have no post-processor, so the journal holds only the entry of PostProcess.
  // It runs once, although three of the four properties found no value.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"post-process, names filled: yes, missing "
                                                 "filled: no"}));
}

TEST_F(FillerTest, PostProcessorsRunHighestPriorityFirstAndAFailingOneIsLogged) {
  Start({{"low", "1"}, {"high", "2"}, {"wrong", "3"}, {"also", "4"}}, {});
  auto config = std::make_shared<OrderedConfig>();
  filler->Fill(corvane::ConfigurableTypes::Wrap(config));
  // High and Also, both 5, keep the order in which ConfigProperties lists them, and Low with 1
  // comes last. Wrong leaves no entry because its post-processor is refused.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"process High", "process Also", "process Low"}));
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "Argument should be a subtype of IConfigPostProcessor (Parameter 'postProcessorType')"));
  // A failing post-processor does not take back the value already filled.
  EXPECT_EQ(config->Wrong.Get(), 3);
}

TEST_F(FillerTest, APropertyNotOfTheJsonFormIsRefused) {
  Start({{"count", "1"}}, {});
  auto config = std::make_shared<PlainConfig>();
  filler->Fill(corvane::ConfigurableTypes::Wrap(config));
  EXPECT_FALSE(config->Count.IsFilled());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Property info is of unknown type"));
}

TEST_F(FillerTest, AnEmptyObjectIsRefused) {
  Start({}, {});
  // Unlike a property that fails, which is logged, an empty object is the caller's mistake and
  // throws.
  EXPECT_THROW(filler->Fill(corvane::Configurable{}), std::invalid_argument);
}

TEST(ConfigurableProviderTest, KeepsOneObjectPerClassInRegistrationOrder) {
  corvane::ConfigurableProvider provider;
  provider.AddObjectToConfigure(corvane::ConfigurableTypes::Wrap(std::make_shared<LevelsConfig>()));
  provider.AddObjectToConfigure(
      corvane::ConfigurableTypes::Wrap(std::make_shared<OrderedConfig>()));
  // A second, separate LevelsConfig: duplicates are recognised by class and not by pointer, and
  // the class keeps its first position.
  provider.AddObjectToConfigure(corvane::ConfigurableTypes::Wrap(std::make_shared<LevelsConfig>()));
  const auto configurables = provider.Configurables();
  ASSERT_EQ(configurables.size(), 2U);
  EXPECT_EQ(configurables[0].type, typeid(LevelsConfig));
  EXPECT_EQ(configurables[1].type, typeid(OrderedConfig));
}

TEST(EmptyPostProcessorTest, TwoAreEqual) {
  EXPECT_EQ(corvane::EmptyPostProcessor(), corvane::EmptyPostProcessor());
}

}  // namespace
