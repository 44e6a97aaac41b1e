#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace corvane {

// Animates a window in or out, then calls `onFinished` to finish the window's step. A fader
// whose object is gone before its animation ends never calls back.
class UiFader : public engine::Component {
 public:
  virtual void FadeIn(std::function<void()> onFinished) = 0;
  virtual void FadeOut(std::function<void()> onFinished) = 0;

 protected:
  // Destroyed, or to be destroyed at the end of this frame.
  [[nodiscard]] bool IsObjectGone() const;
  // Calls `onFinished` at once unless the object is gone.
  void FinishNow(const std::function<void()>& onFinished) const;
  // `onFinished` for the end of an animation: by then the object may be gone, or be destroyed
  // in that very frame, and the wrapper then does nothing.
  [[nodiscard]] std::function<void()> WhileObjectLives(std::function<void()> onFinished) const;
};

}  // namespace corvane
