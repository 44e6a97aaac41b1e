#pragma once

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "ui/ui_fader.h"

namespace corvane {

enum class SlideAxis { X, Y };

// Slides its window `delta` canvas units along one axis: in from the offset place to its own,
// out by the offset and then back to its place, unseen. A positive `delta` comes in from below
// (or the left) and leaves the same way; `invert` reverses that. An object without an interface
// rectangle has nothing to slide and finishes at once.
class SlideFader : public UiFader {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  void FadeIn(std::function<void()> onFinished) override;
  void FadeOut(std::function<void()> onFinished) override;

  std::int32_t delta = 0;
  // Seconds.
  double duration = 0.2;
  bool invert = false;

 protected:
  explicit SlideFader(SlideAxis axis) : axis(axis) {}

  void Awake() override;

 private:
  [[nodiscard]] glm::vec2 Offset() const;

  SlideAxis axis;
};

}  // namespace corvane
