// Adding, checking and spending, on a started application whose new player holds 100 coins.

#include "wallet/wallet.h"

#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "saves/save_signals.h"
#include "support/case_name.h"
#include "wallet/coin.h"
#include "wallet/money_factory.h"
#include "wallet/unknown_currency.h"
#include "wallet/wallet_app.h"

namespace {

using corvane::Coin;
using corvane::Money;
using corvane::TransactionType;

// A second currency, which lets the cases look at one the player does not hold. The application
// itself registers only Coin.
class WalletGem final : public corvane::CurrencyType<WalletGem> {
 public:
  [[nodiscard]] std::string_view Name() const override { return "Gem"; }
};

// Gives the text of a standard exception, or a marker when the call returns normally, so a missing
// throw shows up as a wrong message.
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
  // Start has to come first, because Get works through the binder that the start sets. The two
  // listeners are added after it and so count only what the case itself causes, while
  // Announcements also covers the start.
  WalletTest() {
    app.Start();
    wallet = app.Get<corvane::IWallet>();
    app.Get<corvane::MoneyFactory>()->Register<WalletGem>();
    app.Get<corvane::SaveRequested>()->AddListener([this] { ++saveRequests; });
    // What a listener sees of the wallet while an announcement is dispatched.
    app.Get<corvane::AccountValueChanged>()->AddListener([this](const auto& args) {
      // Asks the wallet and not the arguments, which shows whether the balance had already changed
      // when the listeners were called.
      balancesSeen.push_back(wallet->GetAmountOf(*args.Type).Value());
    });
  }

  [[nodiscard]] static Money Coins(double amount) { return Money(Coin::Instance(), amount); }

  // Declared first and therefore destroyed last, so the wallet pointer is released while the
  // application still exists.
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
  EXPECT_EQ(wallet->GetAmountOf(WalletGem::Instance()).Value(), 0.0);
  EXPECT_EQ(wallet->GetAccount(WalletGem::Instance()), nullptr);
  EXPECT_FALSE(wallet->CanSpend(Money(WalletGem::Instance(), 1)));
  // Nothing can be spent even from a currency without an account, since 0 is not more than the
  // missing balance of 0.
  EXPECT_TRUE(wallet->CanSpend(Money(WalletGem::Instance(), 0)));
  // Asked again because CanSpend ran in between: a check must not create the account either.
  EXPECT_EQ(wallet->GetAccount(WalletGem::Instance()), nullptr);
}

TEST_F(WalletTest, AddingAnnouncesTheNewBalanceAndAsksForNoSave) {
  wallet->Add(Coins(25.5), "figures were gathered");
  // There is no Gem account yet, so this Add creates one, and its first announcement carries the
  // balance of 3.
  wallet->Add(Money(WalletGem::Instance(), 3), "found");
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
  EXPECT_EQ(app.Announcements()[1].Type, &WalletGem::Instance());
  EXPECT_EQ(balancesSeen, (std::vector<double>{125.5, 3.0}));
  // Adding changes the balance and tells the listeners, but leaves the saving to others. A spend
  // asks for it by itself.
  EXPECT_EQ(saveRequests, 0);
}

TEST_F(WalletTest, AnEqualBalanceCanBeSpentToZeroAndTheSpendAsksForASave) {
  // The limit is included: a balance of 100 covers a price of 100.
  ASSERT_TRUE(wallet->CanSpend(Coins(100)));
  wallet->Spend(Coins(100), "debug_reset");
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 0.0);
  EXPECT_EQ(wallet->GetAccount(Coin::Instance())->Spent().Value(), 100.0);
  ASSERT_EQ(app.Announcements().size(), 1u);
  const corvane::AccountChangedArgs& args = app.Announcements()[0];
  EXPECT_EQ(args.Value.Value(), 0.0);
  // The change is negative for a spend, while the spent total grows by the same 100 as a positive
  // number.
  EXPECT_EQ(args.Delta.Value(), -100.0);
  EXPECT_EQ(args.TotalSpent.Value(), 100.0);
  EXPECT_EQ(args.TransactionInfo->Info, "debug_reset");
  EXPECT_EQ(args.TransactionInfo->Type, TransactionType::Spend);
  // The announcement comes before the request, with the balance changed already.
  EXPECT_EQ(balancesSeen, std::vector<double>{0.0});
  EXPECT_EQ(saveRequests, 1);
}

TEST_F(WalletTest, SpendingMoreThanTheBalanceChangesNothingAnnouncesNothingAndSavesNothing) {
  // 150 is more than the 100 held. The refusal has to come before the balance, the spent total and
  // the listeners are touched, which the checks below go through one by one.
  EXPECT_EQ(MessageOf([&] { wallet->Spend(Coins(150), "too much"); }),
            "Can not spend 150 of Coin!");
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 100.0);
  EXPECT_EQ(wallet->GetAccount(Coin::Instance())->Spent().Value(), 0.0);
  // An unheld currency: the empty account of the look-up stays.
  EXPECT_EQ(MessageOf([&] { wallet->Spend(Money(WalletGem::Instance(), 1500), "gems"); }),
            "Can not spend 1.50k of Gem!");
  ASSERT_NE(wallet->GetAccount(WalletGem::Instance()), nullptr);
  EXPECT_EQ(wallet->GetAmountOf(WalletGem::Instance()).Value(), 0.0);
  EXPECT_TRUE(app.Announcements().empty());
  EXPECT_EQ(saveRequests, 0);
  app.RunFrames(2);
  EXPECT_EQ(app.SaveOnDisk(), std::nullopt);
}

TEST_F(WalletTest, AnAccountTakesOnlyMoneyOfItsOwnCurrency) {
  // Goes to the account directly. The wallet picks the account by the money's currency, so a
  // mismatch could not be brought about through it.
  corvane::Account& coins = *wallet->GetAccount(Coin::Instance());
  EXPECT_EQ(MessageOf([&] { coins.Add(Money(WalletGem::Instance(), 1), "x"); }),
            "Can not add currency of type Gem to Coin account");
  EXPECT_EQ(MessageOf([&] { coins.Spend(Money(WalletGem::Instance(), 1), "x"); }),
            "Can not spend currency of type Gem from Coin account");
  EXPECT_EQ(coins.Amount().Value(), 100.0);
  EXPECT_TRUE(app.Announcements().empty());
}

struct BadAmountCase {
  std::string_view name;
  double amount;
  std::string_view text;
};

// GoogleTest finds this overload by the argument's type and prints the amount of a failed case
// instead of its raw bytes.
void PrintTo(const BadAmountCase& badCase, std::ostream* out) {
  *out << badCase.amount;
}

// WalletTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base and make the class ambiguous.
class WalletRefusesTest : public WalletTest, public testing::WithParamInterface<BadAmountCase> {};

// A negative spend would add coins, a NaN one would leave NaN, an infinite add would leave no
// finite balance: each is refused before anything changes.
TEST_P(WalletRefusesTest, AnAmountThatIsNegativeOrNotFinite) {
  const double amount = GetParam().amount;
  const std::string text(GetParam().text);
  EXPECT_EQ(
      MessageOf([&] { wallet->Add(Coins(amount), "bad"); }),
      "Wallet: can not add " + text + " of Coin: the amount must be a finite number of 0 or more");
  EXPECT_EQ(MessageOf([&] { wallet->Spend(Coins(amount), "bad"); }),
            "Wallet: can not spend " + text +
                " of Coin: the amount must be a finite number of 0 or more");
  // The same refusal for a currency that is not held. The amount is checked before the account is
  // looked up, so no empty Gem account is left behind, unlike after a valid amount that is merely
  // too large.
  EXPECT_EQ(
      MessageOf([&] { wallet->Spend(Money(WalletGem::Instance(), amount), "bad"); }),
      "Wallet: can not spend " + text + " of Gem: the amount must be a finite number of 0 or more");
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 100.0);
  EXPECT_EQ(wallet->GetAccount(Coin::Instance())->Spent().Value(), 0.0);
  EXPECT_EQ(wallet->GetAccount(WalletGem::Instance()), nullptr);
  EXPECT_TRUE(app.Announcements().empty());
  EXPECT_EQ(saveRequests, 0);
}

// -1e-300 shows that the limit is exactly 0, with no tolerance. NaN compares false with any
// number, so a plain test for less than 0 would let it through. The text is the amount as the
// message must write it.
constexpr BadAmountCase kBadAmounts[] = {
    {"Negative", -5.0, "-5"},
    {"BarelyNegative", -1e-300, "-1e-300"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), "nan"},
    {"Infinite", std::numeric_limits<double>::infinity(), "inf"},
    {"MinusInfinite", -std::numeric_limits<double>::infinity(), "-inf"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WalletRefusesTest, testing::ValuesIn(kBadAmounts),
                         support::CaseName());

TEST_F(WalletTest, AnAddThatWouldLeaveNoFiniteBalanceIsRefused) {
  // The largest finite double. Adding it to 100 is allowed because the sum rounds back to this
  // same value, while adding it a second time would overflow to infinity.
  const double huge = std::numeric_limits<double>::max();
  wallet->Add(Coins(huge), "huge");
  EXPECT_EQ(MessageOf([&] { wallet->Add(Coins(huge), "more"); }),
            "Wallet: can not add 1.7976931348623157e+308 of Coin: the balance would not be a "
            "finite number");
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), huge + 100.0);
  // Only the first Add is announced, since the refused one must not reach the listeners.
  EXPECT_EQ(app.Announcements().size(), 1u);
}

// Zero is a valid amount and is treated like any other: both calls are announced, and the spend
// still asks for its save, although the balance stays at 100.
TEST_F(WalletTest, NothingIsAFineAmountToAddAndSpend) {
  wallet->Add(Coins(0), "none");
  wallet->Spend(Coins(0), "none");
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 100.0);
  EXPECT_EQ(app.Announcements().size(), 2u);
  EXPECT_EQ(saveRequests, 1);
}

}  // namespace
