// A coin counter in a started application whose stored save holds 1250 coins.

#include "wallet/currency_indicator.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "support/log_capture.h"
#include "wallet/coin.h"
#include "wallet/money_factory.h"
#include "wallet/wallet.h"
#include "wallet/wallet_app.h"
#include "wallet/wallet_components.h"

namespace {

using corvane::Coin;
using corvane::Money;

// A second currency, used to show that a counter ignores changes in currencies other than its own.
class IndicatorGem final : public corvane::CurrencyType<IndicatorGem> {
 public:
  [[nodiscard]] std::string_view Name() const override { return "Gem"; }
};

class CurrencyIndicatorTest : public testing::Test {
 protected:
  // The order matters: component types are registered before a template names them, and the save
  // is planted before Start, which loads it.
  CurrencyIndicatorTest() {
    engine::ui::RegisterUiComponents();
    corvane::RegisterWalletComponents();
    app.PlantSave(wallet_test::SaveWithAccounts(
        nlohmann::ordered_json::parse(R"([{"currency": "Coin", "amount": 1250, "spent": 0}])")));
    app.Start();
    // Lets a counter find this currency by the name "Gem"; "Star", used further down, is not
    // registered.
    app.Get<corvane::MoneyFactory>()->Register<IndicatorGem>();
    wallet = app.Get<corvane::IWallet>();
  }

  // A counter made from a template, as windows make it; it starts on the next frame.
  engine::Object& AddCounter(std::string_view currencyName) {
    // The name is spliced into the JSON as it is, so it must not contain quotes or backslashes.
    // "icon" and "counter" refer to the child objects by name, and the "-" shows whether the
    // counter has written its text yet.
    const auto parsed = engine::Template::Parse(R"({
      "name": "Counter",
      "components": [{"type": "CurrencyIndicator", "currencyName": ")" +
                                                    std::string(currencyName) + R"(",
                      "icon": "Icon", "counter": "Amount"}],
      "children": [
        {"name": "Icon", "components": [{"type": "Image", "sprite": "Ui/Icons/Coin"}]},
        {"name": "Amount", "components": [{"type": "Text", "text": "-"}]}
      ]
    })",
                                                "Test/Counter", {});
    return app.harness.World().Instantiate(*parsed);
  }

  [[nodiscard]] static const std::string& Shown(const engine::Object& counter) {
    // Returns a reference to the live text, so it must not be kept after the counter is destroyed.
    return counter.Find("Amount")->GetComponent<engine::ui::Text>()->text;
  }

  // Declared before the application, so it is capturing by the time that is built and is destroyed
  // after it.
  support::LogCapture log;
  wallet_test::WalletApp app;
  std::shared_ptr<corvane::IWallet> wallet;
};

TEST_F(CurrencyIndicatorTest, ShowsTheLoadedBalanceAtStartThenFollowsCoinsOnly) {
  engine::Object& counter = AddCounter("Coin");
  app.RunFrames(1);
  // The balance comes from the save, without a change being announced after the counter was made.
  EXPECT_EQ(Shown(counter), "1.25k");

  wallet->Add(Money(Coin::Instance(), 250), "test");
  // No frame runs in between: the text follows the wallet within the call. 1250 + 250 is 1.50k,
  // and spending 1000 leaves 500.
  EXPECT_EQ(Shown(counter), "1.50k");
  wallet->Spend(Money(Coin::Instance(), 1000), "test");
  EXPECT_EQ(Shown(counter), "500");

  wallet->Add(Money(IndicatorGem::Instance(), 7), "test");
  EXPECT_EQ(Shown(counter), "500");
  // The counter's own value is checked along with the text, since the gems could have altered one
  // and not the other.
  EXPECT_EQ(counter.GetComponent<corvane::CurrencyIndicator>()->Value().Value(), 500.0);
}

TEST_F(CurrencyIndicatorTest, ACounterOfACurrencyNeverHeldShowsZero) {
  engine::Object& counter = AddCounter("Gem");
  app.RunFrames(1);
  // The save has no gem account, and the missing one counts as zero instead of failing.
  EXPECT_EQ(Shown(counter), "0");
  wallet->Add(Money(Coin::Instance(), 1), "test");
  EXPECT_EQ(Shown(counter), "0");
  wallet->Add(Money(IndicatorGem::Instance(), 3), "test");
  EXPECT_EQ(Shown(counter), "3");
}

TEST_F(CurrencyIndicatorTest, ADestroyedCounterStopsListening) {
  engine::Object& counter = AddCounter("Coin");
  app.RunFrames(1);
  const auto changed = app.Get<corvane::AccountValueChanged>();
  // Taken after the counter has started, so it is included. Comparing with this number leaves room
  // for other listeners in the application.
  const std::size_t listening = changed->ListenerCount();
  app.harness.World().Destroy(counter);
  app.RunFrames(1);
  EXPECT_EQ(changed->ListenerCount(), listening - 1);
  // A change announced after the destruction must not reach the counter that is gone.
  wallet->Add(Money(Coin::Instance(), 1), "test");
}

TEST_F(CurrencyIndicatorTest, AnUnregisteredCurrencyIsReportedAndLeavesTheCounterAsItWas) {
  // The template itself is accepted with an unknown name; the name is looked up only in Start,
  // which logs the failure along with the names that are registered.
  engine::Object& counter = AddCounter("Star");
  app.RunFrames(1);
  EXPECT_EQ(Shown(counter), "-");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "CurrencyIndicator.Start of 'Counter' failed: No such currency found. "
                           "Try these: \"Coin\", \"Gem\", or add new currency using Register "
                           "method."));
  // After the failed Start the counter does not follow coins either, so the placeholder stays.
  wallet->Add(Money(Coin::Instance(), 1), "test");
  EXPECT_EQ(Shown(counter), "-");
}

}  // namespace
