/*
 * Checks what the two game modules bring to the application: their name, priority and build type,
 * the bindings they add and the work done in their preparation. The Coin test starts a whole
 * wallet application from a planted save, because it depends on the order of preparation and
 * loading. The stage tests install the game module in the fixture's constructor and then look only
 * at bindings and at what dispatched signals cause.
 */
#include "game/twindle_installer.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "di/signal_connection.h"
#include "flow/flow_signals.h"
#include "game/animations_settings.h"
#include "game/area_settings.h"
#include "game/coins_in_level_counter.h"
#include "game/coins_reward.h"
#include "game/fps_counter.h"
#include "game/fps_counter_signal.h"
#include "game/game_stage.h"
#include "game/level_view_provider.h"
#include "game/match_condition_observer.h"
#include "game/match_signals.h"
#include "game/player_statistic.h"
#include "game/proto_installer.h"
#include "game/screen_outline.h"
#include "levels/coins_in_level_counter.h"
#include "levels/level_flow_signals.h"
#include "wallet/coin.h"
#include "wallet/money_factory.h"
#include "wallet/wallet.h"
#include "wallet/wallet_app.h"

namespace {

TEST(TwindleInstallerTest, IsASimpleModuleOfAnyBuildWithAnInitializer) {
  twindle::TwindleInstaller installer;
  EXPECT_EQ(installer.Name(), "Game.Twindle");
  EXPECT_EQ(installer.GetPriority(), corvane::Priority::Simple);
  EXPECT_EQ(installer.SupportedBuildType(), corvane::BuildType::Any);
  EXPECT_NE(installer.LogicInitializer(), nullptr);
}

// Prepared before the save is applied, so a stored Coin account finds its currency.
TEST(TwindleInstallerTest, ItsPreparationRegistersCoinOnce) {
  wallet_test::WalletApp app;
  // The save has to be planted before Start, which is when it is read. Its single account of 3.0
  // Coin is the amount expected at the end.
  app.PlantSave(wallet_test::SaveWithAccounts(
      nlohmann::ordered_json::parse(R"([{"currency": "Coin", "amount": 3.0, "spent": 0.0}])")));
  app.Start();
  const auto factory = app.Get<corvane::MoneyFactory>();
  EXPECT_EQ(&factory->TypeOf("Coin"), &corvane::Coin::Instance());
  EXPECT_EQ(factory->Names(), std::vector<std::string>{"Coin"});
  // A second registration of the same currency is refused with an exception, so the preparation
  // must register it exactly once.
  EXPECT_THROW(factory->Register<corvane::Coin>(), std::invalid_argument);
  EXPECT_EQ(app.Get<corvane::IWallet>()->GetAmountOf(corvane::Coin::Instance()).Value(), 3.0);
}

}  // namespace

namespace {

class TwindleInstallerStage : public game_test::GameStage {
 protected:
  TwindleInstallerStage() {
    PlantFigure("Pip");
    Install();
  }
};

TEST_F(TwindleInstallerStage, BindsTheGameplaysServicesAndSignals) {
  EXPECT_TRUE(injection.HasBinding<twindle::CoinsReward>());
  EXPECT_TRUE(injection.HasBinding<twindle::RightMatch>());
  EXPECT_TRUE(injection.HasBinding<twindle::WrongMatch>());
  EXPECT_TRUE(injection.HasBinding<twindle::FPSCounterSignal>());
  EXPECT_TRUE(injection.HasBinding<twindle::AnimationsSettings>());
  EXPECT_TRUE(injection.HasBinding<twindle::AreaSettings>());
  EXPECT_TRUE(injection.HasBinding<twindle::ScreenOutline>());
  EXPECT_TRUE(injection.HasBinding<twindle::CoinsInLevelCounter>());
  EXPECT_TRUE(injection.HasBinding<twindle::ILevelViewProvider>());
  EXPECT_TRUE(injection.HasBinding<twindle::MatchConditionObserver>());
  EXPECT_TRUE(injection.HasBinding<twindle::IPlayerStatistic>());
  EXPECT_TRUE(injection.HasBinding<twindle::FPSCounter>());
  // Two requests give the same object, so whatever registers a level and whatever reads it share
  // one provider.
  EXPECT_EQ(Get<twindle::ILevelViewProvider>(), Get<twindle::ILevelViewProvider>());
  // The interface and the concrete class must resolve to one counter; two would each keep their
  // own count. The cast turns the concrete pointer into the interface type, so that like addresses
  // are compared.
  EXPECT_EQ(Get<twindle::ICoinsInLevelCounter>().get(),
            static_cast<twindle::ICoinsInLevelCounter*>(Get<twindle::CoinsInLevelCounter>().get()));
}

// Nothing has asked for the observer, the coins counter or the statistics: the module's
// preparation made them, and they count from the first start.
TEST_F(TwindleInstallerStage, ItsPreparationMakesTheCountersListenBeforeTheGameSceneLoads) {
  int completions = 0;
  const corvane::SignalConnection completed =
      Get<twindle::LevelCompleting>()->Connect([&] { ++completions; });
  // An area of one pair, so a single right match completes the level and causes the one payment
  // expected below.
  PlantArea("Area_T", {"Pip"});
  PlaceArea("Area_T");
  Dispatch<twindle::LevelStarted>();
  Dispatch<twindle::RightMatch>();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(wallet->payments.size(), 1u);
  // The statistics are first requested here, after the start, and still report it. Had they been
  // made on this request, the attempt would be 0.
  EXPECT_EQ(Get<twindle::IPlayerStatistic>()->Attempt(), 1);
}

TEST_F(TwindleInstallerStage, TheGameSceneLoadingGoesHomeInTheSameStep) {
  // The test supplies this binding itself, and it has to exist before the signal can be fetched
  // and connected to below.
  injection.Bind<twindle::SwitchingToHome>().ToSingleton();
  bool home = false;
  const corvane::SignalConnection switching =
      Get<twindle::SwitchingToHome>()->Connect([&] { home = true; });
  Dispatch<twindle::GameSceneLoaded>();
  // Checked straight after the dispatch with no frame run between, so the switch cannot be put off
  // to a later frame.
  EXPECT_TRUE(home);
}

TEST(ProtoInstallerTest, IsASimpleModuleOfAnyBuildThatDoesNothing) {
  twindle::ProtoInstaller installer;
  EXPECT_EQ(installer.Name(), "Game.Proto");
  EXPECT_EQ(installer.GetPriority(), corvane::Priority::Simple);
  EXPECT_EQ(installer.SupportedBuildType(), corvane::BuildType::Any);
  const auto initializer = installer.LogicInitializer();
  // Even a module with nothing to do returns an initializer, not null, and preparing it must not
  // throw.
  ASSERT_NE(initializer, nullptr);
  EXPECT_NO_THROW(initializer->Prepare());
}

}  // namespace
