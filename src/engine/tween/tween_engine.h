#pragma once

// The tween engine of one frame loop: makes tweens and sequences and advances them in the Tweens
// phase, each by deltaTime or unscaledDeltaTime, so headless runs step them exactly. Tweens made
// during the phase (from a callback) first advance the next frame. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <memory_resource>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/loop/engine.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_target.h"
#include "engine/tween/tween_value.h"

namespace engine {

class World;

class TweenEngine {
 public:
  explicit TweenEngine(Engine& engine);
  // Kills every tween without calling back.
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // Eases the value of a getter/setter pair to `end` over `duration` seconds; a duration of zero
  // or less completes on the first step. Throws TweenError for an end value or duration that is
  // not finite, or a missing getter or setter.
  template <TweenValue T>
  Tween To(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
           double duration);
  // Shakes a vector around its start by up to `punch`, `vibrato` half-swings that die out by
  // the end, where it is back at the start; `elasticity` (0 to 1) is how far the swings go back
  // past the start.
  Tween Punch(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
              const glm::vec3& punch, double duration, int vibrato = 10, float elasticity = 1.0f);
  [[nodiscard]] Sequence CreateSequence();

  // Every tween bound to `target`, on its own or inside a sequence, and every sequence bound to
  // it. Returns how many were killed or completed.
  std::size_t KillTweensOf(const TweenTarget& target, KillMode mode = KillMode::Stop);
  // Tweens inside a sequence complete and leave it.
  std::size_t CompleteTweensOf(const TweenTarget& target);
  [[nodiscard]] bool IsTweening(const TweenTarget& target) const;
  void KillAll(KillMode mode = KillMode::Stop);
  // Tweens and sequences not inside a sequence and not killed.
  [[nodiscard]] std::size_t ActiveCount() const;

  // One step of every playing tween (the Tweens phase hook calls it; public for benchmarks).
  void Update(double deltaTime, double unscaledDeltaTime);

 private:
  // A tween's core, packed with the others so that a frame's pass walks memory in order.
  template <typename Core, typename... Args>
  std::shared_ptr<Core> Make(Args&&... args);
  Tween Add(std::shared_ptr<detail::TweenCore> core);
  static void Step(detail::TweenCore& tween, double deltaTime, double unscaledDeltaTime);
  // Every live tween bound to `target`, each sequence before the tweens inside it.
  [[nodiscard]] std::vector<detail::TweenCore*> BoundTo(const TweenTarget& target) const;

  Engine& engine;
  std::shared_ptr<std::pmr::memory_resource> pool;
  std::vector<std::shared_ptr<detail::TweenCore>> roots;
  PhaseHookId hook;
};

// The tween engine of a world's frame loop, made on first use and gone with the world.
[[nodiscard]] TweenEngine& Tweens(World& world);

}  // namespace engine
