// The wallet as the "Wallet" component of the save: a new player's start, a stored save applied
// at start, and the save written after a spend.

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/log_capture.h"
#include "wallet/coin.h"
#include "wallet/wallet.h"
#include "wallet/wallet_app.h"

namespace {

using corvane::Coin;
using Json = nlohmann::ordered_json;
using engine::LogLevel;
using wallet_test::SaveWithAccounts;
using wallet_test::WalletApp;

// Keeps the Info lines that start with "Wallet: ", so lines logged by the other modules at start
// do not disturb the comparisons.
std::vector<std::string> WalletLines(const support::LogCapture& log) {
  std::vector<std::string> lines;
  for (const std::string& text : log.Texts(LogLevel::Info)) {
    if (text.starts_with("Wallet: ")) lines.push_back(text);
  }
  return lines;
}

corvane::Money Coins(double amount) {
  return corvane::Money(Coin::Instance(), amount);
}

class WalletSaveTest : public testing::Test {
 protected:
  // A member of the fixture, so it exists before a case makes its application and outlives it. The
  // lines of the start are captured for that reason.
  support::LogCapture log;
};

TEST_F(WalletSaveTest, ANewPlayerStartsWithTheDefaultsAndTheFirstSaveHoldsThem) {
  WalletApp app;
  app.Start();
  EXPECT_EQ(WalletLines(log),
            std::vector<std::string>{"Wallet: <color=yellow>Coin</color> 100, spent 0"});
  // Defaults are filled in silently, whereas a stored account is announced when it is applied.
  EXPECT_TRUE(app.Announcements().empty());
  app.RunFrames(2);
  EXPECT_EQ(app.SaveOnDisk(), std::nullopt);

  // Spending asks for the save that FinishSave then carries through. Of the 100 coins 60 remain
  // and 40 count as spent.
  app.Get<corvane::IWallet>()->Spend(Coins(40), "test");
  app.FinishSave();
  const auto save = app.SaveOnDisk();
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ((*save)["Wallet"],
            Json::parse(R"({"accounts": [{"currency": "Coin", "amount": 60.0, "spent": 40.0}]})"));
}

TEST_F(WalletSaveTest, ANewPlayerGetsExactlyTheCurrenciesOfTheDefaults) {
  // An empty map is still a valid answer: the wallet counts as initialized but has no Coin
  // account, and the default 100 coins must not slip in.
  WalletApp app({.walletDefaults = R"({"currencies": {}})"});
  app.Start();
  const auto wallet = app.Get<corvane::IWallet>();
  EXPECT_TRUE(wallet->WasInitialized());
  EXPECT_EQ(wallet->GetAccount(Coin::Instance()), nullptr);
  EXPECT_EQ(WalletLines(log), std::vector<std::string>{"Wallet: no accounts"});
  // The first Add creates the missing account. After the spend it holds 0 with 5 spent, and an
  // account with nothing left must still be written or the total spent would be lost.
  wallet->Add(Coins(5), "test");
  wallet->Spend(Coins(5), "test");
  app.FinishSave();
  EXPECT_EQ((*app.SaveOnDisk())["Wallet"],
            Json::parse(R"({"accounts": [{"currency": "Coin", "amount": 0.0, "spent": 5.0}]})"));
}

TEST_F(WalletSaveTest, AStoredSaveComesBackAndIsAnnouncedOncePerAccount) {
  WalletApp app;
  // Both numbers are exact in binary, so they can be compared for equality after the way through
  // the file.
  app.PlantSave(
      SaveWithAccounts(Json::parse(R"([{"currency": "Coin", "amount": 1234.5, "spent": 66.25}])")));
  app.Start();
  const auto wallet = app.Get<corvane::IWallet>();
  EXPECT_TRUE(wallet->WasInitialized());
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 1234.5);
  EXPECT_EQ(wallet->GetAccount(Coin::Instance())->Spent().Value(), 66.25);
  // Only the log shortens the numbers, 1234.5 to 1.23k and 66.25 to 66. The account keeps the full
  // values, as the checks above show.
  EXPECT_EQ(WalletLines(log),
            std::vector<std::string>{"Wallet: <color=yellow>Coin</color> 1.23k, spent 66"});
  ASSERT_EQ(app.Announcements().size(), 1u);
  const corvane::AccountChangedArgs& args = app.Announcements()[0];
  EXPECT_TRUE(args.IsInitialization);
  EXPECT_EQ(args.Type, &Coin::Instance());
  EXPECT_EQ(args.Value.Value(), 1234.5);
  // Restoring a balance is not a transaction, so the change is 0 and no transaction info is
  // attached. Listeners can tell it from a real gain by IsInitialization.
  EXPECT_EQ(args.Delta.Value(), 0.0);
  EXPECT_EQ(args.TotalSpent.Value(), 66.25);
  EXPECT_FALSE(args.TransactionInfo.has_value());

  // Continues from the restored numbers: 1234.5 less 0.5 is 1234, and 66.25 plus 0.5 is 66.75.
  wallet->Spend(Coins(0.5), "test");
  app.FinishSave();
  EXPECT_EQ(
      (*app.SaveOnDisk())["Wallet"],
      Json::parse(R"({"accounts": [{"currency": "Coin", "amount": 1234.0, "spent": 66.75}]})"));
}

TEST_F(WalletSaveTest, OfTwoEntriesForOneCurrencyTheLaterIsKeptAndBlankNamesAreSkipped) {
  WalletApp app;
  // One blank name is made of spaces and the other is empty. The second Coin entry replaces the
  // first and is not added to it: the balance is 7 and not 12, and the spent total 2 and not 3.
  app.PlantSave(SaveWithAccounts(Json::parse(R"([
      {"currency": "Coin", "amount": 5.0, "spent": 1.0},
      {"currency": "  ", "amount": 9.0, "spent": 0.0},
      {"currency": "", "amount": 9.0, "spent": 0.0},
      {"currency": "Coin", "amount": 7.0, "spent": 2.0}])")));
  app.Start();
  const auto wallet = app.Get<corvane::IWallet>();
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 7.0);
  EXPECT_EQ(wallet->GetAccount(Coin::Instance())->Spent().Value(), 2.0);
  // Four entries lead to a single announcement, so listeners never see the replaced balance of 5.
  EXPECT_EQ(app.Announcements().size(), 1u);
  EXPECT_EQ(WalletLines(log),
            std::vector<std::string>{"Wallet: <color=yellow>Coin</color> 7, spent 2"});
}

// A currency the build no longer knows loses that account only, with a line naming it.
TEST_F(WalletSaveTest, AnAccountOfAnUnregisteredCurrencyIsSkippedAndTheOthersLoad) {
  WalletApp app;
  // An unknown currency stands on either side of Coin, so a failure on the first must not end the
  // loading. "coin" counts as unknown because names are compared with case.
  app.PlantSave(SaveWithAccounts(Json::parse(R"([
      {"currency": "Gem", "amount": 5.0, "spent": 1.0},
      {"currency": "Coin", "amount": 7.0, "spent": 2.0},
      {"currency": "coin", "amount": 9.0, "spent": 0.0}])")));
  app.Start();
  const auto wallet = app.Get<corvane::IWallet>();
  EXPECT_TRUE(wallet->WasInitialized());
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 7.0);
  EXPECT_EQ(app.Announcements().size(), 1u);
  // The money factory's own message, which the wallet appends to its line for each skipped
  // account.
  const std::string notFound =
      "No such currency found. Try these: \"Coin\", or add new currency using Register method.";
  EXPECT_EQ(
      log.Texts(LogLevel::Error),
      (std::vector<std::string>{
          "Wallet: skipped the saved account of the unknown currency \"Gem\" (5, spent 1): " +
              notFound,
          "Wallet: skipped the saved account of the unknown currency \"coin\" (9, spent 0): " +
              notFound}));
  EXPECT_EQ(WalletLines(log),
            std::vector<std::string>{"Wallet: <color=yellow>Coin</color> 7, spent 2"});
}

// A save edited by hand, or written by a build before amounts were checked, may hold NaN or an
// infinity (BSON keeps them): the account starts that value again from 0, and is usable.
TEST_F(WalletSaveTest, ASavedAmountOrSpentThatIsNotFiniteStartsAgainFromZero) {
  WalletApp app;
  // Built from values and not parsed, because JSON text has no way to write NaN or infinity.
  Json accounts = Json::array();
  accounts.push_back({{"currency", "Coin"},
                      {"amount", std::numeric_limits<double>::quiet_NaN()},
                      {"spent", std::numeric_limits<double>::infinity()}});
  app.PlantSave(SaveWithAccounts(accounts));
  app.Start();
  const auto wallet = app.Get<corvane::IWallet>();
  EXPECT_TRUE(wallet->WasInitialized());
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 0.0);
  EXPECT_EQ(wallet->GetAccount(Coin::Instance())->Spent().Value(), 0.0);
  // The two values are checked separately and each gets its own line, so one bad value would not
  // cost the player the other.
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{
                "Wallet: the saved amount of Coin is not a finite number (nan): it starts at 0",
                "Wallet: the saved spent of Coin is not a finite number (inf): it starts at 0"}));
  // NaN plus 5 would still be NaN, so a balance of exactly 5 proves the fresh start from 0. The
  // limit works again too: 5 can be spent and 6 cannot.
  wallet->Add(Coins(5), "test");
  EXPECT_EQ(wallet->GetAmountOf(Coin::Instance()).Value(), 5.0);
  ASSERT_TRUE(wallet->CanSpend(Coins(5)));
  EXPECT_FALSE(wallet->CanSpend(Coins(6)));
}

}  // namespace
