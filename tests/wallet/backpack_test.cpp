/*
 * Checks a holding place for money collected before it reaches the wallet. The fixture starts a
 * wallet application, listens for updates, then collects 30 coins, 2 gems and 12 more coins, so
 * each test begins with 42 coins and 2 gems and three recorded updates. Refresh empties the
 * backpack and returns what it held, and its flag decides whether that is also paid into the
 * wallet.
 */
#include "wallet/backpack.h"

#include <vector>

#include <gtest/gtest.h>

#include "wallet/coin.h"
#include "wallet/wallet.h"
#include "wallet/wallet_app.h"

namespace {

using corvane::Coin;
using corvane::Money;

class Gem final : public corvane::CurrencyType<Gem> {
 public:
  [[nodiscard]] std::string_view Name() const override { return "Gem"; }
};

// Currencies are compared by address, which works because each one is reached through its single
// Instance().
struct Update {
  const corvane::ICurrencyType<>* type;
  double amount;
  bool operator==(const Update&) const = default;
};

class BackpackTest : public testing::Test {
 protected:
  BackpackTest() {
    app.Start();
    backpack = app.Get<corvane::IBackpack>();
    wallet = app.Get<corvane::IWallet>();
    // Registered before the first Add, so the three additions below are recorded too.
    backpack->AddOnUpdate([this](const Money& money) {
      updates.push_back({&money.Type(), money.Amount().Value()});
    });
    backpack->Add(Money(Coin::Instance(), 30));
    backpack->Add(Money(Gem::Instance(), 2));
    backpack->Add(Money(Coin::Instance(), 12));
  }

  wallet_test::WalletApp app;
  std::shared_ptr<corvane::IBackpack> backpack;
  std::shared_ptr<corvane::IWallet> wallet;
  std::vector<Update> updates;
};

TEST_F(BackpackTest, CollectsByCurrencyAndTellsTheNewContent) {
  // An update carries the new total and not the amount added: the last one is 30 + 12 = 42.
  EXPECT_EQ(updates, (std::vector<Update>{
                         {&Coin::Instance(), 30}, {&Gem::Instance(), 2}, {&Coin::Instance(), 42}}));
  EXPECT_EQ(backpack->GetAmountOf(Coin::Instance()).Value(), 42.0);
  EXPECT_TRUE(backpack->HasAmountOf(Money(Coin::Instance(), 42)));
  EXPECT_FALSE(backpack->HasAmountOf(Money(Coin::Instance(), 43)));
}

TEST_F(BackpackTest, SpendsOnlyWhatItHolds) {
  updates.clear();
  // Three gems are asked for and two are held, so nothing is taken and no update is sent; the one
  // recorded below comes from the second attempt.
  EXPECT_FALSE(backpack->TrySpend(Money(Gem::Instance(), 3)));
  EXPECT_TRUE(backpack->TrySpend(Money(Gem::Instance(), 2)));
  EXPECT_EQ(backpack->GetAmountOf(Gem::Instance()).Value(), 0.0);
  EXPECT_EQ(updates, (std::vector<Update>{{&Gem::Instance(), 0}}));
}

TEST_F(BackpackTest, RefreshWithoutApplyingEmptiesItAndLeavesTheWalletAlone) {
  updates.clear();
  const std::vector<Money> taken = backpack->Refresh(false);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(&taken[0].Type(), &Coin::Instance());
  EXPECT_EQ(taken[0].Amount().Value(), 42.0);
  EXPECT_EQ(&taken[1].Type(), &Gem::Instance());
  EXPECT_TRUE(backpack->GetContent().empty());
  // The wallet keeps the 100 coins it started with.
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 100.0);
  EXPECT_TRUE(app.Announcements().empty());
  // Emptying without applying is silent, in contrast to applying, which reports a zero for each
  // currency.
  EXPECT_TRUE(updates.empty());
}

TEST_F(BackpackTest, RefreshApplyingMovesTheContentIntoTheWallet) {
  updates.clear();
  const std::vector<Money> taken = backpack->Refresh(true);
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_TRUE(backpack->GetContent().empty());
  // The 100 coins from the start plus the 42 collected.
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 142.0);
  EXPECT_EQ(wallet->GetAmountOf(Gem::Instance()).Value(), 2.0);
  // One transaction is announced per currency, not one for the whole content.
  ASSERT_EQ(app.Announcements().size(), 2u);
  EXPECT_EQ(app.Announcements()[0].TransactionInfo->Info, "Backpack");
  EXPECT_EQ(updates, (std::vector<Update>{{&Coin::Instance(), 0}, {&Gem::Instance(), 0}}));
}

}  // namespace
