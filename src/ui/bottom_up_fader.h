#pragma once

#include "ui/slide_fader.h"

namespace corvane {

// Slides its window up into place and down out of it.
class BottomUpFader final : public SlideFader {
 public:
  BottomUpFader() : SlideFader(SlideAxis::Y) {}
};

}  // namespace corvane
