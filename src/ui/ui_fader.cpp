#include "ui/ui_fader.h"

#include "engine/scene/object.h"

namespace corvane {

bool UiFader::IsObjectGone() const {
  return GetObject().IsDestroyPending();
}

void UiFader::FinishNow(const std::function<void()>& onFinished) const {
  if (onFinished && !IsObjectGone()) onFinished();
}

}  // namespace corvane
