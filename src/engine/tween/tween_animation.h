#pragma once

// A tween authored in a template: what it animates on its own object, to which value, how long
// and how it eases and loops. Others play it by its id ("1"), as many times as they like when it
// is set not to kill itself.

#include <array>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_core.h"

namespace engine {

// What a TweenAnimation changes. Position, Rotation (Euler degrees) and Scale are local; Color
// and Fade (alpha only) are the "_Color" of the object's mesh renderer; Shake punches the local
// position by `endValue` and comes back.
enum class TweenAnimationKind { Position, Rotation, Scale, Color, Fade, Shake };

}  // namespace engine

template <>
struct engine::EnumNameTable<engine::TweenAnimationKind> {
  static constexpr std::array<engine::EnumName, 6> kNames{
      {{"Position", 0}, {"Rotation", 1}, {"Scale", 2}, {"Color", 3}, {"Fade", 4}, {"Shake", 5}}};
};

template <>
struct engine::EnumNameTable<engine::LoopType> {
  static constexpr std::array<engine::EnumName, 3> kNames{
      {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}}};
};

namespace engine {

class TweenAnimation : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  [[nodiscard]] const std::string& Id() const { return id; }
  [[nodiscard]] TweenAnimationKind Kind() const { return kind; }
  [[nodiscard]] bool AutoKill() const { return autoKill; }
  // Seconds of one loop, without the delay.
  [[nodiscard]] float Duration() const { return duration; }
  // Off keeps the finished tween so that it can be restarted.
  void SetAutoKill(bool value);

  // Plays this animation when its id is `animationId`; true when it did.
  bool PlayById(std::string_view animationId);
  // Resumes a paused tween, or makes a fresh one from the current values.
  void Play();
  // From the start values, playing.
  void Restart();
  void Pause();
  // Stops it where it is, without completing it.
  void Kill();
  // The tween made last; empty before the first play.
  [[nodiscard]] const Tween& Current() const { return tween; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] Tween Make();
  [[nodiscard]] Tween MakeValueTween();

  std::string id;
  TweenAnimationKind kind = TweenAnimationKind::Scale;
  // x, y, z for the transform kinds, r, g, b, a for Color, x alone for Fade.
  glm::vec4 endValue{0.0f};
  bool relative = false;
  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  // -1 for ever.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool autoPlay = false;
  bool autoKill = true;
  Tween tween;
};

}  // namespace engine
