// The module as the game installs it, in a start-up sequence of the two configuration steps
// alone, on the headless engine with its manual wall clock and workers.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "configs/config_commands.h"
#include "configs/config_property.h"
#include "configs/configs_module_installer.h"
#include "configs/configurable_provider.h"
#include "configs/fake_config_service.h"
#include "core/start_app.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "support/app/app_harness.h"
#include "support/app/test_installer.h"
#include "support/log_capture.h"

namespace {

using configs_test::Answer;
using configs_test::FakeFactory;
using configs_test::FakeSource;
using engine::LogLevel;

// Coin starts at 0, so the 100 from the built-in source can only come from a fill.
struct CoinDefaults {
  std::int32_t Coin = 0;
  void Visit(engine::FieldVisitor& visitor) { visitor.Field("Coin", Coin); }
};

// Extra has no built-in value, so it can be filled only when the remote source delivers it.
class WalletLikeConfig {
 public:
  corvane::ConfigJsonProperty<CoinDefaults> Defaults{"Defaults", {.Key = "wallet_defaults"}};
  corvane::ConfigJsonProperty<std::vector<std::string>> Names{"Names", {.Key = "names"}};
  corvane::ConfigJsonProperty<std::string> Extra{"Extra", {.Key = "extra"}};
  std::vector<corvane::IConfigProperty*> ConfigProperties() { return {&Defaults, &Names, &Extra}; }
};

// Reads the same key as WalletLikeConfig: one fetched value can serve several classes.
class OtherConfig {
 public:
  corvane::ConfigJsonProperty<std::vector<std::string>> Names{"Names", {.Key = "names"}};
  std::vector<corvane::IConfigProperty*> ConfigProperties() { return {&Names}; }
};

class ConfigsStartTest : public testing::Test {
 protected:
  ConfigsStartTest() {
    builtIn->values = {{"wallet_defaults", R"({"Coin": 100})"}, {"names", R"(["Ada"])"}};
    // The remote answer is held back by default, so start-up stops between the two commands until
    // a test calls Finish or lets the time-out run.
    remote->answer = Answer::WhenTold;
  }

  void Open(corvane::ConfigServiceProviders providers) {
    auto types = std::make_shared<corvane::ConfigurableTypes>();
    // WalletLikeConfig is added twice on purpose; a test below checks that it still gives one
    // object.
    types->Add<WalletLikeConfig>().Add<OtherConfig>().Add<WalletLikeConfig>();
    harness = std::make_unique<support::AppHarness>(
        corvane::BuildType::Release, [this, providers = std::move(providers), types] {
          corvane::ModuleInstallerList installers;
          installers.push_back(std::make_unique<corvane::ConfigsModuleInstaller>(providers, types));
          installers.push_back(std::make_unique<support::TestInstaller>(
              support::TestModuleDef{.name = "Probe",
                                     .onBind =
                                         [this](corvane::InjectionBinder& injection,
                                                corvane::CommandBinder& commands) {
                                           // Borrowed from the running app, so it may be used only
                                           // after Open and while the harness lives.
                                           binder = &injection;
                                           // The sequence makes applying wait for the fetch to
                                           // end. Run side by side, the second command could fill
                                           // the objects before the remote values were there.
                                           commands.Bind<corvane::StartApp>()
                                               .To<corvane::InitConfigsFetchingCommand>()
                                               .To<corvane::ApplyFetchedConfigsCommand>()
                                               .InSequence();
                                         }},
              std::make_shared<support::Journal>()));
          return installers;
        });
    harness->AddRoot();
    // Start-up needs a frame to get as far as the fetch; later steps need a further frame each.
    harness->RunFrames(1);
  }

  void OpenWithBothSources() {
    // Priority 10 makes the remote source the main one, and 0 makes the built-in one the backup.
    Open({FakeFactory("Built-in", 0, builtIn), FakeFactory("Remote", 10, remote)});
  }

  // Call only after an Open whose installation succeeded; until the probe module is bound, the
  // binder is null.
  [[nodiscard]] std::shared_ptr<WalletLikeConfig> Config() const {
    return binder->GetInstance<WalletLikeConfig>();
  }

  support::LogCapture log;
  std::shared_ptr<FakeSource> builtIn = std::make_shared<FakeSource>();
  std::shared_ptr<FakeSource> remote = std::make_shared<FakeSource>();
  std::unique_ptr<support::AppHarness> harness;
  corvane::InjectionBinder* binder = nullptr;
};

TEST_F(ConfigsStartTest, TheHighestPriorityIsMainAndTheLowestTheBackup) {
  // Listed out of priority order, so the choice cannot come from position. Of the two with
  // priority 10 the first listed wins, and the middle one is not used at all.
  Open({FakeFactory("Middle", 5, builtIn), FakeFactory("Low", 0, builtIn),
        FakeFactory("High", 10, remote), FakeFactory("Also high", 10, remote)});
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "RC: Using High as main configs provider, Low as backup."));
}

TEST_F(ConfigsStartTest, OneProviderIsBothMainAndBackup) {
  Open({FakeFactory("Only", 3, builtIn)});
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "RC: Using Only as main configs provider, Only as backup."));
}

TEST_F(ConfigsStartTest, NoProviderFailsTheInstallationWithItsMessage) {
  // The installation failure ends in the log and does not escape from Open as an exception.
  Open({});
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Error installing Corvane.Configs module. Exception details:\r\nNo "
                           "service providers for Corvane.Configs. There should be at lease "
                           "Resource service provider."));
}

TEST_F(ConfigsStartTest, RemoteValuesArrivingInTimeOverrideKeyByKey) {
  // Values are JSON text, so a plain string carries its own quotes: the inner ones are removed by
  // parsing.
  remote->values = {{"names", R"(["Remote"])"}, {"extra", "\"only remote\""}};
  OpenWithBothSources();
  // The object can already be fetched from the binder while the remote answer is pending, but it
  // is still empty.
  EXPECT_FALSE(Config()->Names.IsFilled());
  // True proves that a fetch was really waiting. Finish reports the end on this thread, and the
  // next frame lets the applying command run.
  ASSERT_TRUE(remote->Finish());
  harness->RunFrames(1);
  EXPECT_EQ(Config()->Names.Get(), (std::vector<std::string>{"Remote"}));
  EXPECT_EQ(Config()->Defaults.Get().Coin, 100);
  EXPECT_EQ(Config()->Extra.Get(), "only remote");
  // "names" has a built-in value and is replaced, "extra" has none and is added, and
  // "wallet_defaults" is not mentioned because the remote source does not send it.
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "Fetched config values replace the defaults of: names; add: extra"));
}

// The remote answer comes after the cap: the wall-clock time-out fills the objects with the
// built-in values, and the late answer is a loading error that changes nothing.
TEST_F(ConfigsStartTest, TheTimeoutFillsWithBuiltInValuesAndTheLateAnswerIsIgnored) {
  remote->values = {{"names", R"(["Remote"])"}};
  OpenWithBothSources();
  // Waits until the time-out task has been handed to the workers. Without this, RunAll could find
  // nothing to run and the time-out would not fire.
  ASSERT_TRUE(harness->headless.workers.WaitForTask());
  harness->headless.workers.RunAll();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Configs fetching timeout reached."));
  harness->RunFrames(1);
  EXPECT_EQ(Config()->Names.Get(), (std::vector<std::string>{"Ada"}));

  // The fake source still holds the callback after the time-out, so this delivers a real late
  // answer.
  ASSERT_TRUE(remote->Finish());
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Remote config loading error: canceled = False, faulted = False, "
                           "timedOut = True"));
  // One more frame gives a wrongly accepted answer the chance to show itself.
  harness->RunFrames(1);
  EXPECT_EQ(Config()->Names.Get(), (std::vector<std::string>{"Ada"}));
}

TEST_F(ConfigsStartTest, AClassRegisteredTwiceIsOneObjectFilledOnce) {
  // Must be set before Open, which starts the fetch.
  remote->answer = Answer::AtOnce;
  OpenWithBothSources();
  harness->RunFrames(1);
  const auto configurables = binder->GetInstance<corvane::IConfigurableProvider>()->Configurables();
  ASSERT_EQ(configurables.size(), 2U);
  // The provider stores the object without its type, so the typed pointer is converted before
  // comparing. Equality shows that the binder and the provider share one object.
  EXPECT_EQ(configurables[0].object, std::static_pointer_cast<void>(Config()));
  // The remote source answers with no values here, so the built-in name comes through.
  EXPECT_EQ(binder->GetInstance<OtherConfig>()->Names.Get(), (std::vector<std::string>{"Ada"}));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "Error installing Corvane.Configs module."));
}

}  // namespace
