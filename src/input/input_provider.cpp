/*
 * Turns the performed and cancelled callbacks of the gameplay actions into the seven signals that
 * game code listens to. Prepare wires the callbacks once; from then on each one either passes a
 * position on or steps the drag kept in `drag` and `isHolding`. Inject has to run first, since
 * both Prepare and PointerPosition go through the engine pointer.
 */
#include "input/input_provider.h"

#include <utility>

#include "engine/loop/engine.h"

namespace twindle {

namespace {

template <typename Value>
void DispatchIfHeard(corvane::Signal<Value>& event, const Value& value) {
  if (event.ListenerCount() > 0) event.Dispatch(value);
}

}  // namespace

void InputProvider::Inject(corvane::Injector& injector) {
  engine = injector.Get<engine::Engine>();
}

// "Hold" gets two performed and two cancelled callbacks: the plain pointer event is registered
// ahead of the drag step, which is what puts pointer down before drag start and pointer up before
// drag end. The lambdas capture `this`, so the provider must outlive the actions it owns in
// `input`.
void InputProvider::Prepare() {
  input = std::make_unique<InputActions>(engine->GetInput());
  GameplayActions& gameplay = input->Gameplay();
  gameplay.Tap().OnPerformed(
      [this](const engine::InputActionContext&) { DispatchIfHeard(onTap, PointerPosition()); });
  gameplay.Hold().OnPerformed([this](const engine::InputActionContext&) {
    DispatchIfHeard(onPointerDown, PointerPosition());
  });
  gameplay.Hold().OnCancelled([this](const engine::InputActionContext&) {
    DispatchIfHeard(onPointerUp, PointerPosition());
  });
  gameplay.PointerMove().OnPerformed([this](const engine::InputActionContext& context) {
    DispatchIfHeard(onPointerMove, context.value);
  });
  gameplay.Hold().OnPerformed(
      [this](const engine::InputActionContext&) { StartDrag(PointerPosition()); });
  gameplay.Hold().OnCancelled(
      [this](const engine::InputActionContext&) { EndDrag(PointerPosition()); });
  gameplay.PointerMove().OnPerformed(
      [this](const engine::InputActionContext& context) { ContinueDrag(context.value); });
  // Enabled last, so that no action can fire before its callbacks are in place.
  input->Enable();
}

void InputProvider::StartDrag(glm::vec2 position) {
  drag = DragInfo::CreateInitialDrag(position);
  // While these handlers run, `drag` is already set but `isHolding` is not, so a move arriving
  // from inside one would be ignored.
  onDragStart.Dispatch(*drag);
  isHolding = true;
}

// Moves and releases can come without a drag under way: a press from before the provider
// listened ends with a "Hold" cancellation that was never performed.
void InputProvider::ContinueDrag(glm::vec2 position) {
  if (!isHolding || !drag) return;
  drag = DragInfo::UpdateDrag(*drag, position);
  onDrag.Dispatch(*drag);
}

void InputProvider::EndDrag(glm::vec2 position) {
  isHolding = false;
  if (!drag) return;
  // The exchange empties `drag` before the listeners run, so a second cancellation finds nothing
  // to end. A press at (10, 10), a move to (30, 10) and a release at (35, 10) end with the info
  // updated from the move's to (35, 10).
  const DragInfo last = DragInfo::UpdateDrag(*std::exchange(drag, std::nullopt), position);
  DispatchIfHeard(onDragEnd, last);
}

// Read live at the call: taps, presses and releases use it, while moves take the position carried
// by their context.
glm::vec2 InputProvider::PointerPosition() const {
  return engine->GetInput().PointerPosition();
}

// An id belongs to the signal that gave it, so it must go back to the Remove method of the same
// event.
corvane::ListenerId InputProvider::AddOnTap(PositionHandler handler) {
  return onTap.AddListener(std::move(handler));
}
void InputProvider::RemoveOnTap(corvane::ListenerId id) {
  onTap.RemoveListener(id);
}
corvane::ListenerId InputProvider::AddOnPointerDown(PositionHandler handler) {
  return onPointerDown.AddListener(std::move(handler));
}
void InputProvider::RemoveOnPointerDown(corvane::ListenerId id) {
  onPointerDown.RemoveListener(id);
}
corvane::ListenerId InputProvider::AddOnPointerMove(PositionHandler handler) {
  return onPointerMove.AddListener(std::move(handler));
}
void InputProvider::RemoveOnPointerMove(corvane::ListenerId id) {
  onPointerMove.RemoveListener(id);
}
corvane::ListenerId InputProvider::AddOnPointerUp(PositionHandler handler) {
  return onPointerUp.AddListener(std::move(handler));
}
void InputProvider::RemoveOnPointerUp(corvane::ListenerId id) {
  onPointerUp.RemoveListener(id);
}
corvane::ListenerId InputProvider::AddOnDragStart(DragHandler handler) {
  return onDragStart.AddListener(std::move(handler));
}
void InputProvider::RemoveOnDragStart(corvane::ListenerId id) {
  onDragStart.RemoveListener(id);
}
corvane::ListenerId InputProvider::AddOnDrag(DragHandler handler) {
  return onDrag.AddListener(std::move(handler));
}
void InputProvider::RemoveOnDrag(corvane::ListenerId id) {
  onDrag.RemoveListener(id);
}
corvane::ListenerId InputProvider::AddOnDragEnd(DragHandler handler) {
  return onDragEnd.AddListener(std::move(handler));
}
void InputProvider::RemoveOnDragEnd(corvane::ListenerId id) {
  onDragEnd.RemoveListener(id);
}

}  // namespace twindle
