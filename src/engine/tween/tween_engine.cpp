/*
 * Makes tweens and sequences in pooled memory, keeps them in `roots` and steps them once a frame
 * from a hook in the Tweens phase. A tween that gets a parent is no longer stepped here, and
 * Update sweeps it out together with the killed ones. Since nothing else erases from `roots`, the
 * calls that act on a target can collect plain pointers and run callbacks while they go through
 * them. Handles share the cores, so a killed tween's memory lasts until its last handle goes.
 */
#include "engine/tween/tween_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory_resource>
#include <utility>

#include "engine/scene/world.h"
#include "engine/tween/sequence_core.h"
#include "engine/tween/tween_error.h"
#include "engine/tween/tweener.h"

namespace engine {

namespace {

// A negative duration passes and becomes zero in SetLoopDuration.
void RequireFiniteDuration(double duration) {
  if (!std::isfinite(duration)) {
    throw TweenError("Tween: the duration must be a finite number of seconds");
  }
}

// Fetching the tweens a few steps ahead hides most of the wait for memory when thousands play at
// once.
constexpr std::size_t kPrefetchAhead = 8;

void Prefetch(const detail::TweenCore& tween) {
  const auto* bytes = reinterpret_cast<const char*>(&tween);
  // What a float tween's step reads fits in its first three lines.
  __builtin_prefetch(bytes);
  // The steps of 64 bytes take that as the cache line size; these are hints and change no result.
  __builtin_prefetch(bytes + 64);
  __builtin_prefetch(bytes + 128);
}

// Memory from a pool it shares in: a tween's control block keeps the pool alive, so handles may
// outlive the engine. The pool is synchronised because the last handle may go on any thread.
template <typename T>
class PoolAllocator {
 public:
  using value_type = T;

  explicit PoolAllocator(std::shared_ptr<std::pmr::memory_resource> pool) : pool(std::move(pool)) {}
  // allocate_shared rebinds the allocator to its own block type, which must draw on the same pool.
  template <typename U>
  PoolAllocator(const PoolAllocator<U>& other) : pool(other.Pool()) {}  // NOLINT: rebinding

  [[nodiscard]] T* allocate(std::size_t count) {
    return static_cast<T*>(pool->allocate(count * sizeof(T), alignof(T)));
  }
  void deallocate(T* pointer, std::size_t count) noexcept {
    pool->deallocate(pointer, count * sizeof(T), alignof(T));
  }

  [[nodiscard]] const std::shared_ptr<std::pmr::memory_resource>& Pool() const { return pool; }
  template <typename U>
  bool operator==(const PoolAllocator<U>& other) const {
    // Equal allocators may free each other's memory, so this compares pools.
    return pool == other.Pool();
  }

 private:
  std::shared_ptr<std::pmr::memory_resource> pool;
};

// The world's engine lives in a world service, which needs a default constructor.
struct WorldTweens {
  // Empty until Tweens first asks for it, as a TweenEngine needs an Engine to be made.
  std::unique_ptr<TweenEngine> tweens;
};

}  // namespace

TweenEngine::TweenEngine(Engine& engine)
    : engine(engine),
      pool(std::make_shared<std::pmr::synchronized_pool_resource>()),
      hook(engine.AddPhaseHook(FramePhase::Tweens, [this] {
        // A bare `engine` would name the constructor's parameter, which the lambda does not
        // capture.
        const Time& time = this->engine.GetTime();
        Update(time.deltaTime, time.unscaledDeltaTime);
      })) {}

TweenEngine::~TweenEngine() {
  // The hook holds `this`, so it goes first; killing then resolves the waits on tweens still live.
  engine.RemovePhaseHook(hook);
  KillAll(KillMode::Stop);
}

template <typename Core, typename... Args>
std::shared_ptr<Core> TweenEngine::Make(Args&&... args) {
  // Object and control block share one allocation, and the block's copy of the allocator holds the
  // pool.
  return std::allocate_shared<Core>(PoolAllocator<Core>(pool), *this, std::forward<Args>(args)...);
}

template <TweenValue T>
Tween TweenEngine::To(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                      double duration) {
  if (!getter || !setter) throw TweenError("Tween: a tween needs both a getter and a setter");
  if (!detail::TweenValueTraits<T>::IsFinite(end)) {
    throw TweenError("Tween: the end value must be finite");
  }
  RequireFiniteDuration(duration);
  // The start value is not read here: Goto captures it once the delay has passed.
  auto core = Make<detail::Tweener<T>>(std::move(getter), std::move(setter), end);
  core->SetLoopDuration(duration);
  return Add(std::move(core));
}

// The template's body is in this file, so another value type needs its own line here to link.
template Tween TweenEngine::To<float>(std::function<float()>, std::function<void(const float&)>,
                                      const float&, double);
template Tween TweenEngine::To<glm::vec2>(std::function<glm::vec2()>,
                                          std::function<void(const glm::vec2&)>, const glm::vec2&,
                                          double);
template Tween TweenEngine::To<glm::vec3>(std::function<glm::vec3()>,
                                          std::function<void(const glm::vec3&)>, const glm::vec3&,
                                          double);
template Tween TweenEngine::To<glm::vec4>(std::function<glm::vec4()>,
                                          std::function<void(const glm::vec4&)>, const glm::vec4&,
                                          double);
template Tween TweenEngine::To<glm::quat>(std::function<glm::quat()>,
                                          std::function<void(const glm::quat&)>, const glm::quat&,
                                          double);

Tween TweenEngine::Punch(std::function<glm::vec3()> getter,
                         std::function<void(const glm::vec3&)> setter, const glm::vec3& punch,
                         double duration, int vibrato, float elasticity) {
  if (!getter || !setter) throw TweenError("Tween: a tween needs both a getter and a setter");
  if (!detail::TweenValueTraits<glm::vec3>::IsFinite(punch)) {
    throw TweenError("Tween: the punch must be finite");
  }
  if (!std::isfinite(elasticity)) throw TweenError("Tween: the elasticity must be a finite number");
  RequireFiniteDuration(duration);
  // A vibrato of 0 becomes 1 and an elasticity of 1.5 becomes 1. The finite check comes first
  // because clamp lets NaN through.
  const detail::PunchSettings settings{punch, std::max(vibrato, 1),
                                       std::clamp(elasticity, 0.0f, 1.0f)};
  auto core = Make<detail::PunchTweener>(std::move(getter), std::move(setter), settings);
  core->SetLoopDuration(duration);
  return Add(std::move(core));
}

Sequence TweenEngine::CreateSequence() {
  auto core = Make<detail::SequenceCore>();
  roots.push_back(core);
  return Sequence(std::move(core));
}

// `roots` holds a share of its own, so a tween plays on when the caller drops the handle.
Tween TweenEngine::Add(std::shared_ptr<detail::TweenCore> core) {
  roots.push_back(core);
  return Tween(std::move(core));
}

std::vector<detail::TweenCore*> TweenEngine::BoundTo(const TweenTarget& target) const {
  // Cores stay put while callbacks run: roots are swept only by Update, sequences keep theirs.
  std::vector<detail::TweenCore*> found;
  if (target.IsNone()) return found;
  for (const auto& root : roots) {
    // A tween just put in a sequence stays in `roots` until the next sweep; skipping it here
    // avoids finding it twice, as its sequence visits it.
    if (root->killed || root->parent != nullptr) continue;
    root->ForEachTween([&found, &target](detail::TweenCore& tween) {
      if (!tween.killed && tween.target == target) found.push_back(&tween);
    });
  }
  return found;
}

std::size_t TweenEngine::KillTweensOf(const TweenTarget& target, KillMode mode) {
  std::size_t count = 0;
  for (detail::TweenCore* tween : BoundTo(target)) {
    // Killing an earlier one may have run a callback that killed this one.
    if (tween->killed) continue;
    tween->Kill(mode);
    ++count;
  }
  return count;
}

std::size_t TweenEngine::CompleteTweensOf(const TweenTarget& target) {
  std::size_t count = 0;
  for (detail::TweenCore* tween : BoundTo(target)) {
    if (tween->killed || tween->complete) continue;
    if (tween->parent == nullptr) {
      tween->CompleteNow();
    } else {
      // ReachEnd does not kill a tween that has a parent, so Kill both completes and stops it.
      tween->Kill(KillMode::Complete);
    }
    ++count;
  }
  return count;
}

bool TweenEngine::IsTweening(const TweenTarget& target) const {
  const std::vector<detail::TweenCore*> bound = BoundTo(target);
  // Paused and delayed tweens count; one kept after completing does not.
  return std::any_of(bound.begin(), bound.end(),
                     [](const detail::TweenCore* tween) { return !tween->complete; });
}

void TweenEngine::KillAll(KillMode mode) {
  // By index: completing one may make others.
  for (std::size_t index = 0; index < roots.size(); ++index) {
    // Refers to the core and not to its slot, since a push to `roots` may move the slots.
    detail::TweenCore& root = *roots[index];
    if (root.parent == nullptr) root.Kill(mode);
  }
}

// A sequence counts as one, and paused or kept completed tweens count too.
std::size_t TweenEngine::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(roots.begin(), roots.end(), [](const auto& root) {
    return !root->killed && root->parent == nullptr;
  }));
}

void TweenEngine::Update(double deltaTime, double unscaledDeltaTime) {
  bool sweep = false;
  // Tweens made by callbacks during this pass land past `count` and start next frame.
  const std::size_t count = roots.size();
  for (std::size_t index = 0; index < count; ++index) {
    if (index + kPrefetchAhead < count) Prefetch(*roots[index + kPrefetchAhead]);
    detail::TweenCore& tween = *roots[index];
    if (!tween.killed && tween.parent == nullptr) Step(tween, deltaTime, unscaledDeltaTime);
    // A tween killed by a later one's callback may be missed here; the next Update then finds it.
    sweep = sweep || tween.killed || tween.parent != nullptr;
  }
  if (!sweep) return;
  // Erasing after the loop keeps the indexes valid; the engine gives up its share while handles
  // keep theirs.
  std::erase_if(roots, [](const std::shared_ptr<detail::TweenCore>& tween) {
    return tween->killed || tween->parent != nullptr;
  });
}

void TweenEngine::Step(detail::TweenCore& tween, double deltaTime, double unscaledDeltaTime) {
  if (tween.complete) {
    // Completed with auto-kill off, and switched back on since.
    if (tween.autoKill) tween.Kill(KillMode::Stop);
    return;
  }
  if (!tween.playing || tween.StopIfTargetGone()) return;
  tween.Advance(tween.time == TweenTime::Unscaled ? unscaledDeltaTime : deltaTime);
}

TweenEngine& Tweens(World& world) {
  auto& holder = world.Service<WorldTweens>();
  // The first call makes the engine and with it the frame hook, so a world without tweens has no
  // step to run.
  if (!holder.tweens) holder.tweens = std::make_unique<TweenEngine>(world.GetEngine());
  return *holder.tweens;
}

}  // namespace engine
