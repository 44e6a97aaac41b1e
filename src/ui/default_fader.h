#pragma once

#include <functional>

#include "ui/ui_fader.h"

namespace corvane {

// No animation: a window with it opens and closes within the call.
class DefaultFader final : public UiFader {
 public:
  void FadeIn(std::function<void()> onFinished) override;
  void FadeOut(std::function<void()> onFinished) override;
};

}  // namespace corvane
