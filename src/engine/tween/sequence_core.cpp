/*
 * Keeps tweens and callbacks sorted by start time and plays them by moving a playhead. The
 * building methods end in PlaceItem or only change the length, and they work only until the
 * sequence starts. Render then turns two elapsed times into playhead moves, one within a loop or
 * two across a loop boundary with a silent jump between them where needed. Each move drives the
 * child tweens to their own local time and fires the callbacks it passes, stopping early when
 * Interrupted says so.
 */
#include "engine/tween/sequence_core.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/tween/tween_error.h"

namespace engine::detail {

namespace {

// Negative times become 0. The finite test has to come first, since std::max would let a NaN
// through.
double CheckedTime(double seconds, const char* message) {
  if (!std::isfinite(seconds)) throw TweenError(message);
  return std::max(seconds, 0.0);
}

}  // namespace

void SequenceCore::RequireChangeable() const {
  if (killed) throw TweenError("Sequence: the sequence was killed");
  if (parent != nullptr) throw TweenError("Sequence: a sequence inside another cannot change");
  if (started) throw TweenError("Sequence: a sequence that has started cannot change");
}

void SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
  Place(LoopDuration(), tween);
}

void SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
  // `lastStart` follows tweens and callbacks but not appended intervals: after a 2 s tween at 0
  // and AppendInterval(1), Join still places at 0 while Append places at 3.
  Place(lastStart, tween);
}

void SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
  Place(CheckedTime(at, "Sequence: the insert time must be a finite number of seconds"), tween);
}

void SequenceCore::AppendInterval(double seconds) {
  RequireChangeable();
  SetLoopDuration(
      LoopDuration() +
      CheckedTime(seconds, "Sequence: the interval must be a finite number of seconds"));
}

void SequenceCore::PrependInterval(double seconds) {
  RequireChangeable();
  const double shift =
      CheckedTime(seconds, "Sequence: the interval must be a finite number of seconds");
  // Shifting all starts by one amount keeps the items sorted, and `lastStart` moves along so that
  // a later Join still lines up with its item.
  for (Item& item : items)
    item.start += shift;
  lastStart += shift;
  SetLoopDuration(LoopDuration() + shift);
}

void SequenceCore::AppendCallback(std::function<void()> callback) {
  InsertCallback(LoopDuration(), std::move(callback));
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
  RequireChangeable();
  const double start =
      CheckedTime(at, "Sequence: the insert time must be a finite number of seconds");
  if (!callback) throw TweenError("Sequence: the callback is empty");
  PlaceItem(Item{start, nullptr, std::move(callback)});
  lastStart = start;
  // A callback has no length, so the timeline grows only when it lies beyond the present end.
  SetLoopDuration(std::max(LoopDuration(), start));
}

// All checks run before the first change, so a refused tween leaves both sides as they were.
// Testing for itself is enough to prevent longer cycles: a sequence already inside another fails
// RequireChangeable. The item shares ownership of the tween, while the tween's parent is a plain
// pointer back.
void SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& tween) {
  RequireChangeable();
  if (tween.get() == this) throw TweenError("Sequence: a sequence cannot contain itself");
  if (tween->owner != owner)
    throw TweenError("Sequence: the tween belongs to another tween engine");
  if (tween->parent != nullptr) throw TweenError("Sequence: the tween is in a sequence already");
  if (tween->killed) throw TweenError("Sequence: the tween was killed");
  if (tween->started) throw TweenError("Sequence: the tween has started playing");
  if (tween->loops < 0 && tween->LoopDuration() > 0.0) {
    throw TweenError("Sequence: a tween with endless loops cannot be placed in a sequence");
  }
  tween->parent = this;
  PlaceItem(Item{at, tween, {}});
  lastStart = at;
  SetLoopDuration(std::max(LoopDuration(), at + tween->TimelineLength()));
}

void SequenceCore::PlaceItem(Item item) {
  // upper_bound lands behind items with the same start, which keeps them in the order of adding;
  // lower_bound would reverse it.
  const auto after =
      std::upper_bound(items.begin(), items.end(), item.start,
                       [](double start, const Item& placed) { return start < placed.start; });
  items.insert(after, std::move(item));
}

bool SequenceCore::AnyTargetGone() const {
  if (TweenCore::AnyTargetGone()) return true;
  // Killed tweens count too: the callbacks around them most likely belong to their objects.
  return std::any_of(items.begin(), items.end(),
                     [](const Item& item) { return item.tween && item.tween->AnyTargetGone(); });
}

void SequenceCore::ForEachTween(const std::function<void(TweenCore&)>& visit) {
  visit(*this);
  for (const Item& item : items) {
    if (item.tween) item.tween->ForEachTween(visit);
  }
}

void SequenceCore::SetEase(const EaseChoice&) {
  throw TweenError("Sequence: a sequence has no ease of its own; ease its tweens");
}

void SequenceCore::SetRelative(bool) {
  throw TweenError("Sequence: a sequence cannot be relative; make its tweens relative");
}

double SequenceCore::Playhead(const LoopPoint& point) const {
  // A backward loop runs the playhead from the end: with a loop of 4 s, position 1 stands at 3.
  return IsBackward(point.loop) ? LoopDuration() - point.position : point.position;
}

// `from` and `to` are elapsed times that still include the delay. The first call after a start
// counts its own starting point as passed, so that a callback at time 0 fires; later calls leave
// it out, as it has fired already.
void SequenceCore::Render(double from, double to, const LoopPoint& point, Callbacks callbacks) {
  const LoopPoint before = Split(std::max(from - delay, 0.0));
  const bool fromIncluded = !std::exchange(entered, true);
  const double here = Playhead(point);
  if (point.loop == before.loop) {
    Move(Playhead(before), here, fromIncluded, to, callbacks);
    return;
  }
  const bool forward = point.loop > before.loop;
  // The playhead at the far end of the loop being left, and at the near end of the one entered.
  const double leaveAt = IsBackward(before.loop) == forward ? 0.0 : LoopDuration();
  const double enterAt = IsBackward(point.loop) == forward ? LoopDuration() : 0.0;
  if (!Move(Playhead(before), leaveAt, fromIncluded, to, callbacks)) return;
  // Restart loops jump back; yoyo loops turn where they are, unless whole loops were skipped.
  const bool jumps = loopType != LoopType::Yoyo || leaveAt != enterAt;
  if (jumps) {
    if (enterAt == 0.0) {
      JumpToStart();
    } else {
      JumpToEnd();
    }
  }
  if (Interrupted(to)) return;
  // After a forward jump the entry point is new ground, and a callback there must fire. At a yoyo
  // turn the move just finished has already fired it.
  Move(enterAt, here, jumps && forward, to, callbacks);
}

bool SequenceCore::Move(double from, double to, bool fromIncluded, double expectedElapsed,
                        Callbacks callbacks) {
  return to >= from ? MoveForward(from, to, fromIncluded, expectedElapsed, callbacks)
                    : MoveBackward(from, to, fromIncluded, expectedElapsed, callbacks);
}

bool SequenceCore::MoveForward(double from, double to, bool fromIncluded, double expectedElapsed,
                               Callbacks callbacks) {
  for (const Item& item : items) {
    // The items are sorted by start, so nothing after this one has been reached either.
    if (to + kTolerance < item.start) break;
    if (item.tween) {
      TweenCore& child = *item.tween;
      if (child.killed) continue;
      // The child's local time, held within its length: a 2 s tween placed at 1 gets 1.5 when the
      // playhead is at 2.5, and 2 when it is at 5. A step that jumps over a whole tween thus still
      // brings it to its end.
      const double target = std::clamp(to - item.start, 0.0, child.TimelineLength());
      // A finished tween is not driven again, so it cannot overwrite a later tween of the same
      // value. One that has not started goes through even at time 0, because Goto has to start it.
      if (child.started && child.Elapsed() == target) continue;
      child.Goto(target, callbacks);
    } else {
      // Fires in the range after `from` up to and including `to`. Moving from 1 to 2 fires a
      // callback at 2 but not one at 1, unless the start is included.
      const bool passed =
          item.start > from + kTolerance || (fromIncluded && item.start + kTolerance >= from);
      if (!passed || callbacks == Callbacks::Suppress) continue;
      item.callback();
    }
    // Checked after every item, since a callback may have changed this sequence; the rest of the
    // move would then be out of date.
    if (Interrupted(expectedElapsed)) return false;
  }
  return true;
}

bool SequenceCore::MoveBackward(double from, double to, bool fromIncluded, double expectedElapsed,
                                Callbacks callbacks) {
  // There is no early exit as in MoveForward: an item that starts before `to` may be long enough
  // to need rewinding too. Children that never started have nothing to undo.
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (item->tween) {
      TweenCore& child = *item->tween;
      if (child.killed || !child.started) continue;
      const double target = std::clamp(to - item->start, 0.0, child.TimelineLength());
      if (child.Elapsed() == target) continue;
      child.Goto(target, callbacks);
    } else {
      // The mirror of the forward range: moving from 3 to 1 past callbacks at 1, 2 and 3 fires 2
      // and then 1.
      const bool passed =
          item->start + kTolerance >= to &&
          (item->start < from - kTolerance || (fromIncluded && item->start <= from + kTolerance));
      if (!passed || callbacks == Callbacks::Suppress) continue;
      item->callback();
    }
    if (Interrupted(expectedElapsed)) return false;
  }
  return true;
}

void SequenceCore::JumpToStart() {
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (item->tween && item->tween->started) item->tween->Reset();
  }
}

// Also runs children that have not started, so that entering a loop from its end finds each of
// them finished. Start order lets later tweens write last.
void SequenceCore::JumpToEnd() {
  for (const Item& item : items) {
    if (item.tween) item.tween->Goto(item.tween->TimelineLength(), Callbacks::Suppress);
  }
}

// Clearing `entered` makes the next Render count its starting point again, so a callback at time 0
// fires on each new start.
void SequenceCore::RenderStart() {
  JumpToStart();
  entered = false;
}

// The children are always stopped with KillMode::Stop, however the sequence itself was killed.
void SequenceCore::OnKilled() {
  for (const Item& item : items) {
    if (item.tween) item.tween->Kill(KillMode::Stop);
  }
}

}  // namespace engine::detail
