#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/scene/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "ui/folowee.h"
#include "ui/window.h"

namespace corvane {

// A window kept over a point in the world, through the main camera, every frame; it closes once
// the point is gone.
template <std::derived_from<IFolowee> T>
class FollowingPopUp : public Window {
 public:
  [[nodiscard]] bool IsBlockingDrag() const override { return false; }

  void Init(std::shared_ptr<T> folowee) {
    if (folowee == nullptr || !folowee->Anchor()) Close();
    Folowee = std::move(folowee);
    canvas = ParentCanvas();
    UpdatePosition();
    InitInternal();
  }

  // Grows from nothing to its scale, seconds of game time.
  void AnimateShow(double duration, double delay) {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (!HasAnchor() || rect == nullptr) {
      Close();
      return;
    }
    const glm::vec2 end = rect->scale;
    rect->scale = glm::vec2(0.0f);
    engine::ui::TweenScale(*rect, end, duration).SetDelay(delay).SetEase(engine::Ease::OutBack);
  }

  std::shared_ptr<T> Folowee;
  engine::Ref<engine::ui::Canvas> canvas;

 protected:
  virtual void InitInternal() {}

  void LateUpdate() override {
    if (HasAnchor()) {
      UpdatePosition();
    } else {
      Close();
    }
  }

 private:
  [[nodiscard]] bool HasAnchor() const { return Folowee != nullptr && Folowee->Anchor(); }

  void UpdatePosition() {
    if (HasAnchor()) AnchorToPoint(*Folowee->Anchor());
  }
};

}  // namespace corvane
