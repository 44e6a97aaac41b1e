/*
 * Checks how currencies are registered in a factory and how money is then made from them. A
 * currency can be asked for by class, by name or by its shared instance, and the cases compare
 * addresses to show that these ways lead to the same object. Refusals are checked by their full
 * message, since the not-found text lists the registered names. The last case reaches a factory
 * through the static MoneyExt, which has to be given one first.
 */
#include "wallet/money_factory.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "wallet/coin.h"
#include "wallet/money_ext.h"
#include "wallet/unknown_currency.h"

namespace {

using corvane::Coin;
using corvane::CurrencyNotFoundError;
using corvane::MoneyFactory;

class FactoryGem final : public corvane::CurrencyType<FactoryGem> {
 public:
  [[nodiscard]] std::string_view Name() const override { return "Gem"; }
};

// Another class under Coin's name.
class FakeCoin final : public corvane::CurrencyType<FakeCoin> {
 public:
  [[nodiscard]] std::string_view Name() const override { return "Coin"; }
};

// Gives the text of the Error that the call throws, or a marker when it returns normally, so one
// comparison checks both the type and the message. An exception of another type is not caught here
// and fails the test.
template <typename Error, typename Call>
std::string MessageOf(Call call) {
  try {
    call();
  } catch (const Error& error) {
    return error.what();
  }
  return "(nothing thrown)";
}

constexpr const char* kCoinOnly =
    "No such currency found. Try these: \"Coin\", or add new currency using Register method.";

class MoneyFactoryTest : public testing::Test {
 protected:
  MoneyFactoryTest() { factory.Register<Coin>(); }

  MoneyFactory factory;
};

TEST_F(MoneyFactoryTest, EachCurrencyIsOneSharedInstance) {
  // Coin() makes a separate temporary object, and its SingleInstance must still lead to the shared
  // one.
  EXPECT_EQ(&Coin::Instance(), &Coin().SingleInstance());
  EXPECT_EQ(&factory.TypeOf("Coin"), &Coin::Instance());
  EXPECT_EQ(corvane::UnknownCurrency::Instance().Name(), "Unknown");
  const corvane::Money money = factory.Create<Coin>(25);
  EXPECT_EQ(&money.Type(), &Coin::Instance());
  EXPECT_EQ(money.Amount().Value(), 25.0);
}

TEST_F(MoneyFactoryTest, RegisteringAClassOrANameTwiceFailsAndAddsNothing) {
  EXPECT_THROW(factory.Register<Coin>(), std::invalid_argument);
  // FakeCoin is a new class, so it is the name "Coin", already taken, that gets it refused.
  EXPECT_THROW(factory.Register<FakeCoin>(), std::invalid_argument);
  EXPECT_EQ(factory.Names(), std::vector<std::string>{"Coin"});
  // A registered currency with the same name is not enough: the look-up by class must not hand
  // FakeCoin the entry of Coin.
  EXPECT_EQ(MessageOf<CurrencyNotFoundError>([&] { (void)factory.Create<FakeCoin>(1); }),
            kCoinOnly);
}

TEST_F(MoneyFactoryTest, NamesAreCaseSensitive) {
  EXPECT_EQ(MessageOf<CurrencyNotFoundError>([&] { (void)factory.TypeOf("coin"); }), kCoinOnly);
  // UnknownCurrency exists as a class, but its name is found only if somebody registers it.
  EXPECT_EQ(MessageOf<CurrencyNotFoundError>([&] { (void)factory.TypeOf("Unknown"); }), kCoinOnly);
}

TEST_F(MoneyFactoryTest, TheNotFoundMessageListsTheNamesInRegistrationOrder) {
  factory.Register<FactoryGem>();
  EXPECT_EQ(
      MessageOf<CurrencyNotFoundError>([&] { (void)factory.Create<corvane::UnknownCurrency>(1); }),
      "No such currency found. Try these: \"Coin\", \"Gem\", or add new currency using "
      "Register method.");
}

TEST_F(MoneyFactoryTest, CreatesMoneyOnlyOfTheSharedInstance) {
  const Coin fresh;
  // The object has the class and the name of a registered currency and differs only in its
  // address. That is enough for a refusal, which keeps comparison of currencies by address valid.
  EXPECT_EQ(MessageOf<std::logic_error>([&] { (void)factory.Create(fresh, 5); }),
            "You should only use the reference to ICurrencyType provided by SingleInstance "
            "property.");
  const corvane::Money money = factory.Create(Coin::Instance(), 2.5);
  EXPECT_EQ(&money.Type(), &Coin::Instance());
  EXPECT_EQ(money.Amount().Value(), 2.5);
  // The opposite case: this is the shared instance, but its class was never registered.
  EXPECT_THROW((void)factory.Create(FactoryGem::Instance(), 1), CurrencyNotFoundError);
}

TEST(MoneyFactoryEmptyTest, SaysSoWhenNoCurrencyIsRegistered) {
  const MoneyFactory factory;
  EXPECT_EQ(MessageOf<CurrencyNotFoundError>([&] { (void)factory.TypeOf("Coin"); }),
            "No such currency found, and no currency is registered: add one using Register "
            "method.");
}

TEST(MoneyExtTest, BuildsMoneyThroughTheApplicationsFactoryWhileItLives) {
  auto factory = std::make_shared<MoneyFactory>();
  factory->Register<Coin>();
  corvane::MoneyExt::SetFactory(factory);
  EXPECT_EQ(corvane::MoneyExt::Of<Coin>(3).Amount().Value(), 3.0);
  EXPECT_EQ(&corvane::MoneyExt::Of(4.5, Coin::Instance()).Type(), &Coin::Instance());
  // Drops the test's own pointer. The throw that follows shows that MoneyExt does not keep the
  // factory alive.
  factory.reset();
  EXPECT_THROW((void)corvane::MoneyExt::Of<Coin>(3), std::logic_error);
}

}  // namespace
