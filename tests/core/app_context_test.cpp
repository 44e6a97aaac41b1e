#include "core/app_context.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_root.h"
#include "core/context_installers_holder.h"
#include "core/routine_provider.h"
#include "core/start_app.h"
#include "core/start_modules_command.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "support/app/app_harness.h"
#include "support/app/test_installer.h"
#include "support/case_name.h"
#include "support/log_capture.h"

namespace {

using corvane::BuildType;
using corvane::Priority;
using support::Journal;
using support::TestModuleDef;

constexpr engine::LogLevel kInfo = engine::LogLevel::Info;
constexpr engine::LogLevel kError = engine::LogLevel::Error;

class AppContextTest : public testing::Test {
 protected:
  // Starts a root with these modules and runs its first frame.
  void Start(std::vector<TestModuleDef> defs, BuildType build = BuildType::Release) {
    harness = std::make_unique<support::AppHarness>(
        build, support::MakeInstallers(std::move(defs), journal));
    root = &harness->AddRoot();
    harness->RunFrames(1);
  }

  [[nodiscard]] corvane::InjectionBinder& Binder() const {
    return root->Context()->GetInjectionBinder();
  }

  support::LogCapture log;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::unique_ptr<support::AppHarness> harness;
  corvane::AppRoot* root = nullptr;
};

// Binds StartApp to a sequence of StartModulesCommand, as the flow module does.
void BindStartModules(corvane::InjectionBinder& /*injection*/, corvane::CommandBinder& commands) {
  commands.Bind<corvane::StartApp>().To<corvane::StartModulesCommand>().InSequence();
}

struct OrderCase {
  std::string name;
  BuildType build;
  std::vector<TestModuleDef> modules;
  std::string activeLine;
};

class ModuleOrderTest : public AppContextTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(ModuleOrderTest, FiltersByBuildTypeAndSortsStablyByPriority) {
  const OrderCase& order = GetParam();
  std::vector<TestModuleDef> modules = order.modules;
  Start(modules, order.build);
  EXPECT_TRUE(log.Contains(kInfo, order.activeLine));
  std::vector<std::string> binds;
  for (const std::string& entry : *journal) {
    if (entry.starts_with("bind ")) binds.push_back(entry.substr(5));
  }
  std::string installed;
  for (const std::string& name : binds)
    installed += (installed.empty() ? "" : ", ") + name;
  EXPECT_EQ("<color=green>Active modules ordered by priority: " + installed + "</color>",
            order.activeLine);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, ModuleOrderTest,
    testing::Values(
        OrderCase{"EqualPrioritiesKeepRegistrationOrder",
                  BuildType::Release,
                  {{.name = "B"}, {.name = "A"}, {.name = "C"}},
                  "<color=green>Active modules ordered by priority: B, A, C</color>"},
        OrderCase{"LowerPriorityFirst",
                  BuildType::Release,
                  {{.name = "Late", .priority = Priority::Low},
                   {.name = "Simple"},
                   {.name = "Core", .priority = Priority::Highest},
                   {.name = "High1", .priority = Priority::High},
                   {.name = "High2", .priority = Priority::High}},
                  "<color=green>Active modules ordered by priority: Core, High1, High2, Simple, "
                  "Late</color>"},
        OrderCase{"DebugOnlyModuleLeftOutOfRelease",
                  BuildType::Release,
                  {{.name = "Proto"},
                   {.name = "FakeAds", .priority = Priority::Low, .build = BuildType::Debug},
                   {.name = "Analytics", .priority = Priority::Low},
                   {.name = "ReleaseOnly", .build = BuildType::Release}},
                  "<color=green>Active modules ordered by priority: Proto, ReleaseOnly, "
                  "Analytics</color>"},
        OrderCase{"DebugOnlyModuleInDebug",
                  BuildType::Debug,
                  {{.name = "Proto"},
                   {.name = "FakeAds", .priority = Priority::Low, .build = BuildType::Debug},
                   {.name = "Analytics", .priority = Priority::Low},
                   {.name = "ReleaseOnly", .build = BuildType::Release}},
                  "<color=green>Active modules ordered by priority: Proto, FakeAds, "
                  "Analytics</color>"}),
    support::CaseName());

TEST_F(AppContextTest, FailedChecksAreReportedTogetherAndNothingIsInstalled) {
  Start({{.name = "Saves", .errors = {"Save key missing", "Version asset missing"}},
         {.name = "Fine"},
         {.name = "Wallet", .errors = {"No currencies"}}});
  EXPECT_EQ(log.Texts(kError),
            (std::vector<std::string>{
                "<color=red>Some modules wasn't set up correctly, please read next messages and "
                "fix them:</color>",
                "<color=red>Save key missing</color>", "<color=red>Version asset missing</color>",
                "<color=red>No currencies</color>",
                "<color=red>The game could not start: No binding for corvane::StartApp</color>"}));
  for (const std::string& entry : *journal)
    EXPECT_FALSE(entry.starts_with("bind ")) << entry;
  EXPECT_EQ(harness->StartFailure(), "No binding for corvane::StartApp");
}

TEST_F(AppContextTest, ModuleThatThrowsWhileInstallingIsSkipped) {
  Start({{.name = "First"},
         {.name = "Broken", .onBind = [](auto&, auto&) { throw std::runtime_error("no config"); }},
         {.name = "Last", .hasInitializer = true}});
  EXPECT_TRUE(
      log.Contains(kError, "Error installing Broken module. Exception details:\r\nno config"));
  EXPECT_EQ(*journal, (Journal{"initializer Last", "bind First", "bind Broken", "bind Last"}));
  const auto holder = Binder().GetInstance<corvane::ContextInstallersHolder>();
  EXPECT_EQ(holder->ActiveAddons(), (std::vector<std::string>{"First", "Broken", "Last"}));
  EXPECT_EQ(holder->LogicInitializer().size(), 1u);
}

class NullContextInstaller final : public corvane::ModuleInstaller {
 public:
  [[nodiscard]] std::string Name() const override { return "Hollow"; }
  [[nodiscard]] corvane::IContextInstaller* ContextInstaller() override { return nullptr; }
};

TEST_F(AppContextTest, ModuleWithoutContextInstallerIsNotInstalled) {
  harness = std::make_unique<support::AppHarness>(BuildType::Release, [] {
    corvane::ModuleInstallerList installers;
    installers.push_back(std::make_unique<NullContextInstaller>());
    return installers;
  });
  harness->AddRoot();
  harness->RunFrames(1);
  EXPECT_TRUE(log.Contains(
      kError,
      "Error installing Hollow module. Exception details:\r\nContext installer in Hollow is null, "
      "not installing"));
}

TEST_F(AppContextTest, InitializersArePreparedInInstallationOrderAfterEveryModuleIsBound) {
  harness = std::make_unique<support::AppHarness>(
      BuildType::Release,
      support::MakeInstallers(
          {{.name = "Flow", .onBind = BindStartModules},
           {.name = "Late", .priority = Priority::Low, .hasInitializer = true},
           {.name = "NoInit"},
           {.name = "Early", .priority = Priority::High, .hasInitializer = true}},
          journal));
  harness->AddRoot();
  harness->RunFrames(1);
  EXPECT_EQ(*journal, (Journal{"initializer Early", "initializer Late", "bind Early", "bind Flow",
                               "bind NoInit", "bind Late", "inject Early", "prepare Early",
                               "inject Late", "prepare Late"}));
  EXPECT_TRUE(harness->StartFailure().empty());
}

TEST_F(AppContextTest, InitializerThatThrowsEndsTheStartWithTheRedLine) {
  harness = std::make_unique<support::AppHarness>(
      BuildType::Release,
      support::MakeInstallers({{.name = "Flow", .onBind = BindStartModules},
                               {.name = "Bad",
                                .hasInitializer = true,
                                .onPrepare = [] { throw std::runtime_error("boom"); }},
                               {.name = "After", .hasInitializer = true}},
                              journal));
  harness->AddRoot();
  harness->RunFrames(1);
  EXPECT_EQ(log.Texts(kError),
            (std::vector<std::string>{"<color=red>Error occured while starting game modules :( See "
                                      "the next error log for details</color>",
                                      "<color=red>The game could not start: boom</color>"}));
  EXPECT_EQ(journal->back(), "prepare Bad");
  EXPECT_EQ(harness->StartFailure(), "boom");
}

// Holds the start-up sequence until the next frame, then lets it go on or fails it.
template <bool Fails>
class HoldOneFrame final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override {
    routines = injector.Get<corvane::IRoutineProvider>();
  }
  void Execute() override {
    Retain();
    action = routines->PerformOnUpdate([this] {
      routines->StopAction(action);
      if (Fails) {
        Fail("the save cannot be read");
      } else {
        Release();
      }
    });
  }

 private:
  std::shared_ptr<corvane::IRoutineProvider> routines;
  corvane::ActionId action;
};

class FailAtOnce final : public corvane::Command {
 public:
  void Execute() override { Fail("no splash view"); }
};

class ThrowAtOnce final : public corvane::Command {
 public:
  void Execute() override { throw std::runtime_error("boom"); }
};

// Must not run once an earlier step has failed.
class LastStep final : public corvane::Command {
 public:
  void Execute() override { engine::log::Info("last step"); }
};

struct StopCase {
  std::string name;
  void (*bind)(corvane::CommandBinder& commands);
  std::string failure;

  friend void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.name; }
};

class StartStopTest : public AppContextTest, public testing::WithParamInterface<StopCase> {};

// Before its first hold a failing sequence leaves through the dispatch; after it, only the
// sequence knows: either way the start is reported as failed, once.
TEST_P(StartStopTest, AFailureAnywhereInTheSequenceEndsTheStart) {
  const StopCase& stop = GetParam();
  Start({{.name = "Flow", .onBind = [&stop](corvane::InjectionBinder&, corvane::CommandBinder& c) {
            stop.bind(c);
          }}});
  harness->RunFrames(3);
  EXPECT_EQ(harness->StartFailure(), stop.failure);
  const std::vector<std::string> errors = log.Texts(kError);
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& error) {
                            return error.starts_with("<color=red>The game could not start: ");
                          }),
            1);
  EXPECT_TRUE(
      log.Contains(kError, "<color=red>The game could not start: " + stop.failure + "</color>"));
  EXPECT_FALSE(log.Contains(kInfo, "last step"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StartStopTest,
    testing::Values(
        StopCase{"FailsAfterTheHold",
                 [](corvane::CommandBinder& c) {
                   c.Bind<corvane::StartApp>().To<HoldOneFrame<true>>().To<LastStep>().InSequence();
                 },
                 "the save cannot be read"},
        StopCase{"ThrowsAfterTheHold",
                 [](corvane::CommandBinder& c) {
                   c.Bind<corvane::StartApp>()
                       .To<HoldOneFrame<false>>()
                       .To<ThrowAtOnce>()
                       .To<LastStep>()
                       .InSequence();
                 },
                 "boom"},
        StopCase{"FailsBeforeAnyHold",
                 [](corvane::CommandBinder& c) {
                   c.Bind<corvane::StartApp>().To<FailAtOnce>().To<LastStep>().InSequence();
                 },
                 "no splash view"},
        StopCase{"ThrowsBeforeAnyHold",
                 [](corvane::CommandBinder& c) {
                   c.Bind<corvane::StartApp>().To<ThrowAtOnce>().To<LastStep>().InSequence();
                 },
                 "boom"}),
    support::CaseName());

TEST_F(AppContextTest, RootKeepsItselfAcrossScenesAndSetsTheFrameRate) {
  harness = std::make_unique<support::AppHarness>();
  harness->headless.engine.SetTargetFrameRate(30);
  corvane::AppRoot& appRoot = harness->AddRoot();
  EXPECT_FALSE(corvane::AppRoot::Inited(harness->World()));
  harness->RunFrames(1);
  EXPECT_TRUE(corvane::AppRoot::Inited(harness->World()));
  EXPECT_EQ(appRoot.GetObject().GetScene(), &harness->World().KeptScene());
  EXPECT_EQ(harness->headless.engine.TargetFrameRate(), 60.0);
}

// Counts how often the container fills it.
class InjectionProbe final : public engine::Component, public corvane::IInjectable {
 public:
  void Inject(corvane::Injector& injector) override {
    ++injections;
    world = injector.Get<engine::World>();
  }

  int injections = 0;
  std::shared_ptr<engine::World> world;
};

// What the loader scene holds is there before the root starts the context.
TEST_F(AppContextTest, ComponentsMadeBeforeTheStartAreInjectedOnceAndTheHookTakesOver) {
  InjectionProbe* duringInstall = nullptr;
  InjectionProbe* duringStart = nullptr;
  harness = std::make_unique<support::AppHarness>(
      BuildType::Release,
      support::MakeInstallers(
          {{.name = "Flow",
            .hasInitializer = true,
            .onBind =
                [&](corvane::InjectionBinder& injection, corvane::CommandBinder& commands) {
                  BindStartModules(injection, commands);
                  duringInstall = &harness->World()
                                       .CreateObject("During install")
                                       .AddComponent<InjectionProbe>();
                },
            .onPrepare =
                [&] {
                  duringStart =
                      &harness->World().CreateObject("During start").AddComponent<InjectionProbe>();
                }}},
          journal));
  engine::World& world = harness->World();
  world.SetActiveScene(world.CreateScene("Loader"));
  auto& active = world.CreateObject("Active").AddComponent<InjectionProbe>();
  engine::Object& hidden = world.CreateObject("Hidden");
  hidden.SetActive(false);
  auto& inactive = hidden.AddComponent<InjectionProbe>();
  harness->AddRoot();
  harness->RunFrames(1);
  ASSERT_TRUE(harness->StartFailure().empty()) << harness->StartFailure();

  auto& later = world.CreateObject("Later").AddComponent<InjectionProbe>();
  harness->RunFrames(2);

  for (const InjectionProbe* probe : {&active, &inactive, duringInstall, duringStart, &later}) {
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->injections, 1) << probe->GetObject().Name();
    EXPECT_EQ(probe->world.get(), &world) << probe->GetObject().Name();
  }
}

TEST_F(AppContextTest, EngineServicesAndTheRootAreBound) {
  Start({});
  EXPECT_EQ(Binder().GetInstance<engine::World>().get(), &harness->World());
  EXPECT_EQ(Binder().GetInstance<engine::KeyValueStore>().get(), &harness->Store());
  EXPECT_EQ(Binder().GetInstance<corvane::IRoutineProvider>().get(),
            static_cast<corvane::IRoutineProvider*>(root));
}

}  // namespace
