#pragma once

// A sequence's timeline: tweens and callbacks placed at times, played by moving one playhead
// over them. Tweens are driven in start order going forwards and in reverse going backwards, so
// that a later tween of the same value wins forwards and an earlier one backwards. Internal;
// game code holds a Sequence handle.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
 public:
  explicit SequenceCore(TweenEngine& owner) : TweenCore(owner, true) {}

  // Each throws TweenError when the sequence or the tween cannot take the change.
  void Append(const std::shared_ptr<TweenCore>& tween);
  void Join(const std::shared_ptr<TweenCore>& tween);
  void Insert(double at, const std::shared_ptr<TweenCore>& tween);
  void AppendInterval(double seconds);
  void PrependInterval(double seconds);
  void AppendCallback(std::function<void()> callback);
  void InsertCallback(double at, std::function<void()> callback);

  [[nodiscard]] bool AnyTargetGone() const override;
  void ForEachTween(const std::function<void(TweenCore&)>& visit) override;
  void SetEase(const EaseChoice& choice) override;
  void SetRelative(bool relative) override;

  // Whether its layout may still change: not started and not inside another sequence.
  void RequireChangeable() const;

 protected:
  void Render(double from, double to, const LoopPoint& point, Callbacks callbacks) override;
  void RenderStart() override;
  void OnKilled() override;

 private:
  struct Item {
    double start = 0.0;
    std::shared_ptr<TweenCore> tween;  // or
    std::function<void()> callback;
  };

  void Place(double at, const std::shared_ptr<TweenCore>& tween);
  void PlaceItem(Item item);
  [[nodiscard]] double Playhead(const LoopPoint& point) const;
  // Plays the items between two playhead positions of one loop; false when interrupted.
  bool Move(double from, double to, bool fromIncluded, double expectedElapsed, Callbacks callbacks);
  bool MoveForward(double from, double to, bool fromIncluded, double expectedElapsed,
                   Callbacks callbacks);
  bool MoveBackward(double from, double to, bool fromIncluded, double expectedElapsed,
                    Callbacks callbacks);
  // Silent jumps between loops.
  void JumpToStart();
  void JumpToEnd();

  // In start order; equal starts in the order they were added.
  std::vector<Item> items;
  double lastStart = 0.0;
  // The playhead has been inside since the last start: a callback exactly where it stands has
  // fired already.
  bool entered = false;
};

}  // namespace engine::detail
