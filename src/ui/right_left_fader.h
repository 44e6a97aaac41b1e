#pragma once

#include "ui/slide_fader.h"

namespace corvane {

// Slides its window in from the left and out to the left.
class RightLeftFader final : public SlideFader {
 public:
  RightLeftFader() : SlideFader(SlideAxis::X) {}
};

}  // namespace corvane
