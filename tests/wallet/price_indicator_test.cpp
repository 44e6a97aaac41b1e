// A price label in a started application whose new player holds 100 coins.

#include "wallet/price_indicator.h"

#include <string>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "support/glm_expect.h"
#include "wallet/coin.h"
#include "wallet/has_price.h"
#include "wallet/wallet_app.h"
#include "wallet/wallet_components.h"

namespace {

using corvane::Coin;
using corvane::Money;
using corvane::PriceIndicator;

// Something in a shop.
class Offer final : public engine::Component, public corvane::IHasPrice {
 public:
  // Builds the money anew from the field on each call, so a case changes the offer by writing
  // price between frames.
  [[nodiscard]] Money Price() const override { return Money(Coin::Instance(), price); }

  double price = 0.0;
};

class PriceIndicatorTest : public testing::Test {
 protected:
  PriceIndicatorTest() {
    // The templates below name their components by string, so these names must be registered
    // before a template is made into objects.
    engine::ui::RegisterUiComponents();
    engine::RegisterTweenComponents();
    corvane::RegisterWalletComponents();
    engine::ComponentRegistry::Shared().Register<Offer>("TestOffer");
    app.Start();
  }

  // An offer with its label and a pulse that plays while it can be bought.
  engine::Object& AddOffer(double price) {
    // The paths start at the offer: "Price" is the child that carries the Text, and "." is the
    // offer itself, which carries the TweenAnimation. The endless loops keep the pulse from
    // finishing by itself while a case runs its frames.
    const auto parsed = engine::Template::Parse(R"({
      "name": "Offer",
      "components": [
        {"type": "TestOffer"},
        {"type": "PriceIndicator", "text": "Price", "animateWhenCanBuy": "."},
        {"type": "TweenAnimation", "kind": "Scale", "endValue": [2, 2, 2, 0], "duration": 1,
         "loops": -1, "loopType": "Yoyo", "autoKill": false}
      ],
      "children": [{"name": "Price", "components": [{"type": "Text"}]}]
    })",
                                                "Test/Offer", {});
    engine::Object& offer = app.harness.World().Instantiate(*parsed);
    // Set after the components exist and before a frame has run, so callers must run at least one
    // frame before they read the label.
    offer.GetComponent<Offer>()->price = price;
    return offer;
  }

  // Looks for the child named "Price", so it fits the objects of AddOffer. An object with the Text
  // on itself has no such child, and the result of Find is used unchecked.
  [[nodiscard]] static const engine::ui::Text& Label(const engine::Object& offer) {
    return *offer.Find("Price")->GetComponent<engine::ui::Text>();
  }

  wallet_test::WalletApp app;
};

TEST_F(PriceIndicatorTest, GreenWhenTheWalletCanPayEvenToTheLastCoinRedOtherwise) {
  struct Case {
    double price;
    const char* shown;
    bool canBuy;
  };
  // The wallet holds 100, so 100 is the last price it can pay and 101 the first it cannot. The
  // price of 1500 also shows the shortened form, 1.50k.
  const Case cases[] = {
      {0, "0$", true},      {99, "99$", true},       {100, "100$", true},
      {101, "101$", false}, {1500, "1.50k$", false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.shown);
    // The offers of earlier passes stay in the same world, so the label is read from the offer
    // just added and not searched for in the world.
    const engine::Object& offer = AddOffer(each.price);
    app.RunFrames(1);
    EXPECT_EQ(Label(offer).text, each.shown);
    EXPECT_EQ(Label(offer).color,
              each.canBuy ? PriceIndicator::kCanBuyColor : PriceIndicator::kCannotBuyColor);
  }
}

TEST_F(PriceIndicatorTest, ThePulsePlaysWhileItCanBeBoughtAndStopsAtItsStartWhenNot) {
  engine::Object& offer = AddOffer(60);
  const auto& pulse = *offer.GetComponent<engine::TweenAnimation>();
  // With 60 to pay out of 100 the pulse starts by itself, and ten frames are enough to move the
  // scale away from 1.
  app.RunFrames(10);
  EXPECT_TRUE(pulse.Current().IsPlaying());
  EXPECT_GT(offer.GetTransform().LocalScale().x, 1.0f);

  // 150 is more than the 100 held. A single frame must both stop the pulse and put the scale back
  // to 1, or the offer would stay frozen at some size in between.
  offer.GetComponent<Offer>()->price = 150;
  app.RunFrames(1);
  EXPECT_FALSE(pulse.Current().IsPlaying());
  support::ExpectNear(offer.GetTransform().LocalScale(), glm::vec3(1.0f));
  // More frames show that the scale rests at 1 and that the stopped pulse no longer moves it.
  app.RunFrames(5);
  support::ExpectNear(offer.GetTransform().LocalScale(), glm::vec3(1.0f));

  // A price equal to the balance can be paid again, so the same animation component has to play
  // once more after its stop.
  offer.GetComponent<Offer>()->price = 100;
  app.RunFrames(5);
  EXPECT_TRUE(pulse.Current().IsPlaying());
  EXPECT_GT(offer.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(PriceIndicatorTest, WithoutAPulseOnlyTheLabelChanges) {
  const auto parsed = engine::Template::Parse(R"({
    "name": "Plain",
    "components": [{"type": "TestOffer"}, {"type": "PriceIndicator", "text": "."}, {"type": "Text"}]
  })",
                                              "Test/Plain", {});
  engine::Object& offer = app.harness.World().Instantiate(*parsed);
  // 2500 is beyond the 100 coins, so this is also the branch that would stop a pulse, taken here
  // with none set.
  offer.GetComponent<Offer>()->price = 2500;
  app.RunFrames(1);
  EXPECT_EQ(offer.GetComponent<engine::ui::Text>()->text, "2.50k$");
}

}  // namespace
