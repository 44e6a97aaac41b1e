#include "game/twindle_installer.h"

#include <stdexcept>

#include <gtest/gtest.h>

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
  app.PlantSave(wallet_test::SaveWithAccounts(
      nlohmann::ordered_json::parse(R"([{"currency": "Coin", "amount": 3.0, "spent": 0.0}])")));
  app.Start();
  const auto factory = app.Get<corvane::MoneyFactory>();
  EXPECT_EQ(&factory->TypeOf("Coin"), &corvane::Coin::Instance());
  EXPECT_EQ(factory->Names(), std::vector<std::string>{"Coin"});
  EXPECT_THROW(factory->Register<corvane::Coin>(), std::invalid_argument);
  EXPECT_EQ(app.Get<corvane::IWallet>()->GetAmountOf(corvane::Coin::Instance()).Value(), 3.0);
}

}  // namespace
