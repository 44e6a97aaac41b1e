#pragma once

// The price label of something to buy: its price followed by "$", green when the wallet can pay
// it and red when not, and an optional animation that plays while it can be bought.

#include <memory>

#include <glm/vec4.hpp>

#include "di/injectable.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/text.h"

namespace corvane {

class IHasPrice;
class IWallet;

class PriceIndicator final : public engine::Component, public IInjectable {
 public:
  // Dark enough to read on the cream panels.
  static constexpr glm::vec4 kCanBuyColor{0.18f, 0.63f, 0.26f, 1.0f};
  static constexpr glm::vec4 kCannotBuyColor{0.84f, 0.19f, 0.19f, 1.0f};

  void Visit(engine::FieldVisitor& visitor) override;
  void Inject(Injector& injector) override;

  engine::Ref<engine::ui::Text> text;
  // Optional.
  engine::Ref<engine::TweenAnimation> animateWhenCanBuy;

 protected:
  // Finds the price on its object: by now every component of a new object is there.
  void Start() override;
  void Update() override;

 private:
  [[nodiscard]] const IHasPrice* PriceComponent() const;
  void Animate(bool canBuy);

  std::shared_ptr<IWallet> wallet;
  // The object's component that has the price.
  engine::Ref<engine::Component> priceComponent;
};

}  // namespace corvane
