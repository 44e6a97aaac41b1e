/*
 * Forwards the building calls of a Sequence handle to the SequenceCore it shares, which holds the
 * items and makes the checks on them. This layer only unwraps the tween handles, refusing empty
 * ones, and returns the sequence itself so that calls can be chained.
 */
#include "engine/tween/sequence.h"

#include <utility>

#include "engine/tween/sequence_core.h"
#include "engine/tween/tween_error.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}

detail::SequenceCore& Sequence::Layout() const {
  // Only TweenEngine makes non-empty sequences, always over a SequenceCore.
  return static_cast<detail::SequenceCore&>(Core());
}

// Returns a reference to the pointer inside the handle, so it must be used while that handle
// lives. The const covers the handle only: placing a tween changes the core that all its handles
// share.
const std::shared_ptr<detail::TweenCore>& Sequence::Placed(const Tween& tween) {
  if (!tween.core) throw TweenError("Sequence: the tween is empty");
  return tween.core;
}

Sequence& Sequence::Append(const Tween& tween) {
  Layout().Append(Placed(tween));
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  Layout().Join(Placed(tween));
  return *this;
}

Sequence& Sequence::Insert(double time, const Tween& tween) {
  Layout().Insert(time, Placed(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
  Layout().AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
  Layout().PrependInterval(seconds);
  return *this;
}

// The callback is moved on unchecked; an empty one is refused by SequenceCore::InsertCallback.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  Layout().AppendCallback(std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(double time, std::function<void()> callback) {
  Layout().InsertCallback(time, std::move(callback));
  return *this;
}

}  // namespace engine
