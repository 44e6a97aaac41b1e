/*
 * Checks the debug tool that adds or removes currency by a working amount, both through its panel
 * and through keyboard shortcuts. The working amount moves in steps of ten times and is kept in
 * the key-value store, so a newly made panel picks up where the last one stopped. Adding and
 * resetting go through the wallet as ordinary transactions. One fixture runs a Release build, and
 * a second one derived from it runs a Debug build, where the shortcuts exist.
 */
#include "wallet/currency_debug_panel.h"

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/storage/disk_file_system.h"
#include "engine/storage/key_value_store.h"
#include "wallet/coin.h"
#include "wallet/currency_debug_hot_keys.h"
#include "wallet/wallet.h"
#include "wallet/wallet_app.h"

namespace {

using corvane::Coin;
using engine::Key;

// The currency's name ends the key, so each currency has its own working amount.
constexpr const char* kCoinKey = "currency_debug_Coin";

class CurrencyDebugPanelTest : public testing::Test {
 protected:
  // The build type is fixed when the application is constructed, so the derived fixture has to
  // pass it in here.
  explicit CurrencyDebugPanelTest(corvane::BuildType buildType = corvane::BuildType::Release)
      : app({.buildType = buildType}) {}

  [[nodiscard]] std::shared_ptr<corvane::CurrencyDebugPanel> MakePanel() {
    auto panel = std::make_shared<corvane::CurrencyDebugPanel>("Coin");
    // The constructor is given only the currency name; the panel gets what else it needs by
    // injection and must not be used before.
    app.Injector().Inject(*panel);
    return panel;
  }
  [[nodiscard]] engine::KeyValueStore& Store() { return app.harness.Store(); }
  [[nodiscard]] std::shared_ptr<corvane::Account> CoinAccount() {
    return app.Get<corvane::IWallet>()->GetAccount(Coin::Instance());
  }
  // What the next start of the game would read.
  [[nodiscard]] std::optional<double> StoredOnDisk() {
    // A second store on the same folder sees only what was saved, and an empty result keeps a
    // missing key apart from a stored zero.
    engine::KeyValueStore reread(files, app.harness.data.Path());
    if (!reread.Has(kCoinKey)) return std::nullopt;
    return reread.GetFloat(kCoinKey);
  }

  engine::DiskFileSystem files;
  wallet_test::WalletApp app;
};

TEST_F(CurrencyDebugPanelTest, TheWorkingAmountStartsAt100AndIsKeptAsAFloat) {
  app.Start();
  const auto panel = MakePanel();
  EXPECT_EQ(panel->WorkingAmount(), 100.0f);
  // The starting amount is not written; the key appears with the first change, and 100 then goes
  // to 1000 and 10000.
  EXPECT_FALSE(Store().Has(kCoinKey));
  panel->IncreaseAmount();
  panel->IncreaseAmount();
  EXPECT_EQ(panel->WorkingAmount(), 10000.0f);
  EXPECT_EQ(panel->Shown(), "10.00k");
  EXPECT_EQ(StoredOnDisk(), 10000.0);
  // A value stored as a double is read as a float, and written back as one.
  Store().SetFloat(kCoinKey, 0.3);
  const auto again = MakePanel();
  EXPECT_EQ(again->WorkingAmount(), 0.3f);
  again->IncreaseAmount();
  const std::optional<double> stored = StoredOnDisk();
  ASSERT_TRUE(stored.has_value());
  // The product is formed in float and only then widened, as the expected value has to be as well.
  EXPECT_EQ(*stored, static_cast<double>(0.3f * 10.0f));
  EXPECT_EQ(MakePanel()->WorkingAmount(), 0.3f * 10.0f);
}

TEST_F(CurrencyDebugPanelTest, DecreasingStopsAtOne) {
  app.Start();
  Store().SetFloat(kCoinKey, 25.0);
  const auto panel = MakePanel();
  EXPECT_EQ(panel->WorkingAmount(), 25.0f);
  // 25 / 10 is 2.5; the next step would give 0.25 and is held at 1, where further steps leave it.
  panel->DecreaseAmount();
  EXPECT_EQ(panel->WorkingAmount(), 2.5f);
  panel->DecreaseAmount();
  EXPECT_EQ(panel->WorkingAmount(), 1.0f);
  panel->DecreaseAmount();
  EXPECT_EQ(panel->WorkingAmount(), 1.0f);
}

TEST_F(CurrencyDebugPanelTest, AddsTheWorkingAmountAndResetSpendsTheWholeBalance) {
  app.Start();
  const auto panel = MakePanel();
  // The working amount goes from 100 to 1000, which added to the starting 100 coins makes 1100.
  panel->IncreaseAmount();
  panel->AddCurrent();
  EXPECT_EQ(CoinAccount()->Amount().Value(), 1100.0);
  EXPECT_EQ(app.Announcements().back().TransactionInfo->Info, "debug_add");
  // Resetting is a spend of the full balance, so the 1100 coins move to the spent total and are
  // not simply erased.
  panel->Reset();
  EXPECT_EQ(CoinAccount()->Amount().Value(), 0.0);
  EXPECT_EQ(CoinAccount()->Spent().Value(), 1100.0);
  EXPECT_EQ(app.Announcements().back().TransactionInfo->Info, "debug_reset");
  // The save has to be finished before the file is read back.
  app.FinishSave();
  ASSERT_TRUE(app.SaveOnDisk().has_value());
  EXPECT_EQ((*app.SaveOnDisk())["Wallet"]["accounts"][0]["spent"], 1100.0);
}

TEST_F(CurrencyDebugPanelTest, AReleaseBuildHasNoCurrencyHotKeys) {
  app.Start();
  app.RunFrames(1);
  // The same chord adds coins in a Debug build; here the balance stays at its starting 100.
  app.PressKeys({Key::LeftCtrl, Key::LeftAlt, corvane::kAddDebugAmountKey});
  EXPECT_EQ(CoinAccount()->Amount().Value(), 100.0);
}

class CurrencyDebugHotKeysTest : public CurrencyDebugPanelTest {
 protected:
  CurrencyDebugHotKeysTest() : CurrencyDebugPanelTest(corvane::BuildType::Debug) {
    app.Start();
    app.RunFrames(1);
  }
};

TEST_F(CurrencyDebugHotKeysTest, CtrlAltKeysWorkCoinsDebugRow) {
  app.PressKeys({Key::LeftCtrl, Key::LeftAlt, corvane::kIncreaseDebugAmountKey});
  // The right-hand modifiers count as well as the left ones: 100 goes up to 1000 and 10000, then
  // down to 1000.
  app.PressKeys({Key::RightCtrl, Key::RightAlt, corvane::kIncreaseDebugAmountKey});
  app.PressKeys({Key::LeftCtrl, Key::LeftAlt, corvane::kDecreaseDebugAmountKey});
  EXPECT_EQ(StoredOnDisk(), 1000.0);
  app.PressKeys({Key::LeftCtrl, Key::LeftAlt, corvane::kAddDebugAmountKey});
  EXPECT_EQ(CoinAccount()->Amount().Value(), 1100.0);
  app.PressKeys({Key::LeftCtrl, Key::LeftAlt, corvane::kResetDebugCurrencyKey});
  EXPECT_EQ(CoinAccount()->Amount().Value(), 0.0);
  EXPECT_EQ(CoinAccount()->Spent().Value(), 1100.0);
}

TEST_F(CurrencyDebugHotKeysTest, TheKeysAloneOrWithOneModifierDoNothing) {
  // A press that got through would add the working amount of 100 and show as 200.
  app.PressKeys({corvane::kAddDebugAmountKey});
  app.PressKeys({Key::LeftCtrl, corvane::kAddDebugAmountKey});
  app.PressKeys({Key::LeftAlt, corvane::kAddDebugAmountKey});
  EXPECT_EQ(CoinAccount()->Amount().Value(), 100.0);
}

}  // namespace
