/*
 * Checks how the text of the wallet's config entry becomes starting amounts by currency name. Each
 * case gives JSON to AssignFromText and reads the outcome through Get, or expects a
 * ConfigParseError. Amounts must be whole numbers that fit a signed 32-bit integer, and a refused
 * text must leave the earlier value in place. No application is started, since the config object
 * works alone.
 */
#include "wallet/wallet_config.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "configs/config_parser.h"
#include "support/case_name.h"

namespace {

using Currencies = std::map<std::string, std::int32_t>;

TEST(WalletConfigTest, ReadsTheStartingAmountsByCurrencyName) {
  corvane::WalletConfig config;
  EXPECT_EQ(config.ConfigProperties().size(), 1u);
  EXPECT_EQ(config.Defaults.EffectiveKey(), "wallet_defaults");
  // Only the range is checked and not the sign, so -3 is taken. 2147483647 is the largest amount
  // that fits.
  config.Defaults.AssignFromText(R"({"currencies": {"Coin": 100, "Gem": -3, "Top": 2147483647}})");
  EXPECT_EQ(config.Defaults.Get().Currencies,
            (Currencies{{"Coin", 100}, {"Gem", -3}, {"Top", 2147483647}}));
}

TEST(WalletConfigTest, NoCurrenciesIsAnEmptyMap) {
  corvane::WalletConfig config;
  config.Defaults.AssignFromText("{}");
  EXPECT_TRUE(config.Defaults.Get().Currencies.empty());
}

TEST(WalletConfigTest, ARefusedAmountNamesItsCurrency) {
  corvane::WalletConfig config;
  try {
    // This is 2 to the power of 32: cut to 32 bits it would silently become 0, so the error must
    // show the number as written.
    config.Defaults.AssignFromText(R"({"currencies": {"Coin": 4294967296}})");
    FAIL() << "4294967296 was taken";
  } catch (const corvane::ConfigParseError& error) {
    EXPECT_EQ(std::string(error.what()),
              "wallet_defaults: currencies/Coin: expected a whole number from -2147483648 to "
              "2147483647, got 4294967296");
  }
}

struct BadCase {
  std::string_view name;
  std::string_view text;
};

// GoogleTest finds this overload by the argument's type and prints the JSON of a failed case
// instead of its raw bytes.
void PrintTo(const BadCase& badCase, std::ostream* out) {
  *out << badCase.text;
}

class WalletConfigRefusesTest : public testing::TestWithParam<BadCase> {};

// A value that does not fit a starting amount fails the entry instead of wrapping.
TEST_P(WalletConfigRefusesTest, AnythingButWholeNumbersThatFit32Bits) {
  corvane::WalletConfig config;
  // A good value goes in first, so the last check can tell a kept value of 5 from a map that was
  // cleared or half filled by the refused text.
  config.Defaults.AssignFromText(R"({"currencies": {"Coin": 5}})");
  EXPECT_THROW(config.Defaults.AssignFromText(GetParam().text), corvane::ConfigParseError);
  EXPECT_EQ(config.Defaults.Get().Currencies, (Currencies{{"Coin", 5}}));
}

// The first two lie one step outside the range at either end. 18446744073709551615 would become -1
// if it wrapped, and 1e12 is whole but too large.
constexpr BadCase kBadCases[] = {
    {"TwoToThe31", R"({"currencies": {"Coin": 2147483648}})"},
    {"BelowTheRange", R"({"currencies": {"Coin": -2147483649}})"},
    {"Huge", R"({"currencies": {"Coin": 18446744073709551615}})"},
    {"Fraction", R"({"currencies": {"Coin": 1.5}})"},
    {"HugeFloat", R"({"currencies": {"Coin": 1e12}})"},
    {"Text", R"({"currencies": {"Coin": "100"}})"},
    {"NotAnObject", R"({"currencies": [100]})"},
    {"TopLevelArray", R"([])"},
    {"NotJson", R"({"currencies": )"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WalletConfigRefusesTest, testing::ValuesIn(kBadCases),
                         support::CaseName());

}  // namespace
