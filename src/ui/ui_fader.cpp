/*
 * Keeps a fader's finish callback from running once its object is destroyed or due to be, whether
 * the callback is called at once or after an animation.
 */
#include "ui/ui_fader.h"

#include <utility>

#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace corvane {

bool UiFader::IsObjectGone() const {
  return GetObject().IsDestroyPending();
}

void UiFader::FinishNow(const std::function<void()>& onFinished) const {
  if (onFinished && !IsObjectGone()) onFinished();
}

std::function<void()> UiFader::WhileObjectLives(std::function<void()> onFinished) const {
  // An empty callback stays empty, so test the result before calling it.
  if (!onFinished) return {};
  return [object = engine::Ref<engine::Object>(GetObject()), finished = std::move(onFinished)] {
    const engine::Object* alive = object.Get();
    if (alive != nullptr && !alive->IsDestroyPending()) finished();
  };
}

}  // namespace corvane
