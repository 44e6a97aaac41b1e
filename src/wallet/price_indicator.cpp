/*
 * Each Update reads the price afresh, asks the wallet whether it can be paid, and sets the
 * animation and the label from the answer, so no subscription to price or balance changes is
 * needed. Start only finds the first component on the object that offers a price.
 */
#include "wallet/price_indicator.h"

#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "wallet/has_price.h"
#include "wallet/wallet.h"

namespace corvane {

void PriceIndicator::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "text", text);
  engine::VisitField(visitor, "animateWhenCanBuy", animateWhenCanBuy);
}

void PriceIndicator::Inject(Injector& injector) {
  wallet = injector.Get<IWallet>();
}

void PriceIndicator::Start() {
  for (const auto& component : GetObject().Components()) {
    if (dynamic_cast<const IHasPrice*>(component.get()) == nullptr) continue;
    priceComponent = component.get();
    return;
  }
  engine::log::Warning("PriceIndicator: '{}' has nothing with a price", GetObject().Name());
}

void PriceIndicator::Update() {
  const IHasPrice* hasPrice = PriceComponent();
  if (hasPrice == nullptr || wallet == nullptr) return;
  const Money price = hasPrice->Price();
  const bool canBuy = wallet->CanSpend(price);
  Animate(canBuy);
  engine::ui::Text* label = text.Get();
  if (label == nullptr) return;
  label->color = canBuy ? kCanBuyColor : kCannotBuyColor;
  label->text = price.Amount().ToString() + "$";
}

// IHasPrice is not a component type, so the reference holds the component and the cast crosses
// over to the interface; a null component gives null.
const IHasPrice* PriceIndicator::PriceComponent() const {
  return dynamic_cast<const IHasPrice*>(priceComponent.Get());
}

void PriceIndicator::Animate(bool canBuy) {
  engine::TweenAnimation* animation = animateWhenCanBuy.Get();
  if (animation == nullptr) return;
  const bool playing = animation->Current().IsPlaying();
  // Update calls this again and again, so a restart while playing would hold the animation at its
  // beginning. One that ends while the price can still be paid starts over.
  if (canBuy && !playing) {
    animation->Restart();
  } else if (!canBuy && playing) {
    // Back to its first values and held there: a rewind that does not play.
    animation->Restart();
    animation->Pause();
  }
}

}  // namespace corvane
