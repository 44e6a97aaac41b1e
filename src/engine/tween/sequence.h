#pragma once

// Sequence: tweens and callbacks on one timeline, played as one tween (tween.h). Build it before
// it starts (it starts in the first Tweens phase after it is made); a sequence that has started,
// or that sits inside another, takes no more items (TweenError). A tween placed in a sequence
// leaves the engine's own list and plays when the sequence's playhead reaches it; its delay and
// loops count in its length. A sequence has no ease of its own. Incremental loops of a sequence
// replay it like Restart loops.
//
// A sequence stops, without calling back, when any object one of its tweens is bound to is
// gone: its callbacks most likely belong to that object.

#include <functional>
#include <memory>

#include "engine/tween/tween.h"

namespace engine {

namespace detail {
class SequenceCore;
}

class Sequence final : public Tween {
 public:
  Sequence() = default;

  // After everything placed so far.
  Sequence& Append(const Tween& tween);
  // Alongside the item placed last (at the start when there is none).
  Sequence& Join(const Tween& tween);
  // At `time` seconds from the sequence's start; the sequence grows to hold it.
  Sequence& Insert(double time, const Tween& tween);
  Sequence& AppendInterval(double seconds);
  // Moves everything placed so far later by `seconds`.
  Sequence& PrependInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(double time, std::function<void()> callback);

 private:
  friend class TweenEngine;

  explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

  [[nodiscard]] detail::SequenceCore& Layout() const;
  [[nodiscard]] static const std::shared_ptr<detail::TweenCore>& Placed(const Tween& tween);
};

}  // namespace engine
