#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_event.h"

namespace corvane {

// A number on its object's text that counts up (or down) to each new amount.
class AnimatedValue : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  // Counts from the number shown to `amount` + `delta`; a count still running jumps to its end
  // first.
  void Add(std::int32_t delta);
  [[nodiscard]] std::int32_t Value() const { return amount; }
  void SetValue(std::int32_t target) { Add(target - amount); }
  // Seconds a count takes.
  [[nodiscard]] double TimeToAnimate() const { return speed; }

  // Raised when a count reaches its end, run out or jumped to.
  engine::ui::UiEvent<> AnimationComplete;

  std::int32_t amount = 0;
  std::int32_t curValue = 0;
  double speed = 1.0;

 private:
  void Write(std::int32_t shown);

  engine::Tween count;
  // The count's own value, between whole numbers.
  float counted = 0.0f;
};

}  // namespace corvane
