#pragma once

#include <cstdint>

#include "di/injectable.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class Object;
}  // namespace engine

namespace corvane {

// A button that points the player at something with a hint object: TryShow pops the hint in
// (or shakes it when it is still moving) and TryHide shrinks it away. Derived views say when, by
// subscribing to what they watch; a click on the object's button reaches OnClick.
class SmartHintButton : public engine::Component, public IInjectable {
 public:
  static constexpr double kPunchSeconds = 0.2;
  static constexpr float kPunchElasticity = 0.5f;
  static constexpr double kShowSeconds = 0.15;
  static constexpr double kHideSeconds = 0.12;

  void Visit(engine::FieldVisitor& visitor) override;

  void TryShow();
  void TryHide();
  [[nodiscard]] bool IsActive() const { return isActive; }

  engine::Ref<engine::Object> hintObject;
  // Played from its start each time the hint shows; set up paused and not killed on completion.
  engine::Tween moveTween;

 protected:
  virtual void OnClick() {}
  // When the view first runs, and when it is destroyed.
  virtual void Subscribe() {}
  virtual void Unsubscribe() {}
  // Each time the hint shows.
  virtual void Init() {}

  void Start() override;
  void OnDestroy() override;

 private:
  bool isActive = false;
  engine::Tween scaleTween;
  std::uint64_t clickListener = 0;
};

}  // namespace corvane
