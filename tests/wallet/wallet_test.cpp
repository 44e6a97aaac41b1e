// Adding, checking and spending, on a started application whose new player holds 100 coins.

#include "wallet/wallet.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "saves/save_signals.h"
#include "wallet/coin.h"
#include "wallet/money_factory.h"
#include "wallet/unknown_currency.h"
#include "wallet/wallet_app.h"

namespace {

using corvane::Coin;
using corvane::Money;
using corvane::TransactionType;

class Gem final : public corvane::CurrencyType<Gem> {
 public:
  [[nodiscard]] std::string_view Name() const override { return "Gem"; }
};

template <typename Call>
std::string MessageOf(Call call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(nothing thrown)";
}

class WalletTest : public testing::Test {
 protected:
  WalletTest() {
    app.Start();
    wallet = app.Get<corvane::IWallet>();
    app.Get<corvane::MoneyFactory>()->Register<Gem>();
    app.Get<corvane::SaveRequested>()->AddListener([this] { ++saveRequests; });
    // What a listener sees of the wallet while an announcement is dispatched.
    app.Get<corvane::AccountValueChanged>()->AddListener([this](const auto& args) {
      balancesSeen.push_back(wallet->GetAmountOf(*args.Type).Value());
    });
  }

  [[nodiscard]] static Money Coins(double amount) { return Money(Coin::Instance(), amount); }

  wallet_test::WalletApp app;
  std::shared_ptr<corvane::IWallet> wallet;
  int saveRequests = 0;
  std::vector<double> balancesSeen;
};

TEST_F(WalletTest, ANewPlayerHoldsTheDefaultsAndCountsAsInitialized) {
  EXPECT_TRUE(wallet->WasInitialized());
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 100.0);
  EXPECT_TRUE(app.Announcements().empty());
}

TEST_F(WalletTest, AnUnheldCurrencyHasNothingAndGetsNoAccountByBeingAskedFor) {
  EXPECT_EQ(wallet->GetAmountOf(Gem::Instance()).Value(), 0.0);
  EXPECT_EQ(wallet->GetAccount(Gem::Instance()), nullptr);
  EXPECT_FALSE(wallet->CanSpend(Money(Gem::Instance(), 1)));
  EXPECT_TRUE(wallet->CanSpend(Money(Gem::Instance(), 0)));
  EXPECT_EQ(wallet->GetAccount(Gem::Instance()), nullptr);
}

TEST_F(WalletTest, AddingAnnouncesTheNewBalanceAndAsksForNoSave) {
  wallet->Add(Coins(25.5), "figures were gathered");
  wallet->Add(Money(Gem::Instance(), 3), "found");
  ASSERT_EQ(app.Announcements().size(), 2u);
  const corvane::AccountChangedArgs& args = app.Announcements()[0];
  EXPECT_FALSE(args.IsInitialization);
  EXPECT_EQ(args.Type, &Coin::Instance());
  EXPECT_EQ(args.Value.Value(), 125.5);
  EXPECT_EQ(args.Delta.Value(), 25.5);
  EXPECT_EQ(args.TotalSpent.Value(), 0.0);
  ASSERT_TRUE(args.TransactionInfo.has_value());
  EXPECT_EQ(args.TransactionInfo->Info, "figures were gathered");
  EXPECT_EQ(args.TransactionInfo->Type, TransactionType::Received);
  EXPECT_EQ(app.Announcements()[1].Type, &Gem::Instance());
  EXPECT_EQ(balancesSeen, (std::vector<double>{125.5, 3.0}));
  EXPECT_EQ(saveRequests, 0);
}

TEST_F(WalletTest, AnEqualBalanceCanBeSpentToZeroAndTheSpendAsksForASave) {
  ASSERT_TRUE(wallet->CanSpend(Coins(100)));
  wallet->Spend(Coins(100), "debug_reset");
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 0.0);
  EXPECT_EQ(wallet->GetAccount(Coin::Instance())->Spent().Value(), 100.0);
  ASSERT_EQ(app.Announcements().size(), 1u);
  const corvane::AccountChangedArgs& args = app.Announcements()[0];
  EXPECT_EQ(args.Value.Value(), 0.0);
  EXPECT_EQ(args.Delta.Value(), -100.0);
  EXPECT_EQ(args.TotalSpent.Value(), 100.0);
  EXPECT_EQ(args.TransactionInfo->Info, "debug_reset");
  EXPECT_EQ(args.TransactionInfo->Type, TransactionType::Spend);
  // The announcement comes before the request, with the balance changed already.
  EXPECT_EQ(balancesSeen, std::vector<double>{0.0});
  EXPECT_EQ(saveRequests, 1);
}

TEST_F(WalletTest, SpendingMoreThanTheBalanceChangesNothingAnnouncesNothingAndSavesNothing) {
  EXPECT_EQ(MessageOf([&] { wallet->Spend(Coins(150), "too much"); }),
            "Can not spend 150 of Coin!");
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 100.0);
  EXPECT_EQ(wallet->GetAccount(Coin::Instance())->Spent().Value(), 0.0);
  // An unheld currency: the empty account of the look-up stays.
  EXPECT_EQ(MessageOf([&] { wallet->Spend(Money(Gem::Instance(), 1500), "gems"); }),
            "Can not spend 1.50k of Gem!");
  ASSERT_NE(wallet->GetAccount(Gem::Instance()), nullptr);
  EXPECT_EQ(wallet->GetAmountOf(Gem::Instance()).Value(), 0.0);
  EXPECT_TRUE(app.Announcements().empty());
  EXPECT_EQ(saveRequests, 0);
  app.RunFrames(2);
  EXPECT_EQ(app.SaveOnDisk(), std::nullopt);
}

TEST_F(WalletTest, AnAccountTakesOnlyMoneyOfItsOwnCurrency) {
  corvane::Account& coins = *wallet->GetAccount(Coin::Instance());
  EXPECT_EQ(MessageOf([&] { coins.Add(Money(Gem::Instance(), 1), "x"); }),
            "Can not add currency of type Gem to Coin account");
  EXPECT_EQ(MessageOf([&] { coins.Spend(Money(Gem::Instance(), 1), "x"); }),
            "Can not spend currency of type Gem from Coin account");
  EXPECT_EQ(coins.Amount().Value(), 100.0);
  EXPECT_TRUE(app.Announcements().empty());
}

}  // namespace
