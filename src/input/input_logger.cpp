/*
 * Writes input events to the log, with switches for taps, pointer events and drags. OnEnable
 * attaches the handlers once injection has supplied a provider, and they stay attached until
 * OnDestroy removes them by their stored ids. The switches are read inside the handlers, so a
 * change takes effect from the next event.
 */
#include "input/input_logger.h"

#include "engine/log/log.h"
#include "engine/scene/field_visitor.h"
#include "input/vector_text.h"

namespace twindle {

void InputLogger::Inject(corvane::Injector& injector) {
  inputProvider = injector.Get<IInputProvider>();
}

void InputLogger::Visit(engine::FieldVisitor& visitor) {
  visitor.Field("logTap", logTap);
  visitor.Field("logPointer", logPointer);
  visitor.Field("logPointerMove", logPointerMove);
  visitor.Field("logDrag", logDrag);
  visitor.Field("logDragMove", logDragMove);
}

void InputLogger::OnEnable() {
  // A second enable must not subscribe again: the new ids would overwrite the old ones, and the
  // first handlers could no longer be removed. Without a provider the flag stays false, so a later
  // enable can still subscribe.
  if (subscribed || inputProvider == nullptr) return;
  Subscribe();
}

void InputLogger::Subscribe() {
  subscribed = true;
  IInputProvider& provider = *inputProvider;
  // The handlers capture this, so they have to be removed before the component goes away.
  tap = provider.AddOnTap([this](const glm::vec2& position) {
    if (logTap)
      engine::log::Info("<color=green>Input:</color> Tap at position: {}", VectorText(position));
  });
  pointerDown = provider.AddOnPointerDown([this](const glm::vec2& position) {
    if (logPointer) {
      engine::log::Info("<color=green>Input:</color> Pointer down at position: {}",
                        VectorText(position));
    }
  });
  pointerMove = provider.AddOnPointerMove([this](const glm::vec2& position) {
    // Moves need both switches: with logPointer on and logPointerMove off, only down and up are
    // logged.
    if (logPointer && logPointerMove) {
      engine::log::Info("<color=green>Input:</color> Pointer move at position: {}",
                        VectorText(position));
    }
  });
  pointerUp = provider.AddOnPointerUp([this](const glm::vec2& position) {
    if (logPointer) {
      engine::log::Info("<color=green>Input:</color> Pointer up at position: {}",
                        VectorText(position));
    }
  });
  dragStart = provider.AddOnDragStart([this](const DragInfo& info) {
    if (logDrag)
      engine::log::Info("<color=green>Input:</color> Drag start event, info: {}", info.ToString());
  });
  drag = provider.AddOnDrag([this](const DragInfo& info) {
    // Drag steps follow the same scheme, and logDragMove has no effect while logDrag is off.
    if (logDrag && logDragMove) {
      engine::log::Info("<color=green>Input:</color> Drag event, info: {}", info.ToString());
    }
  });
  dragEnd = provider.AddOnDragEnd([this](const DragInfo& info) {
    if (logDrag)
      engine::log::Info("<color=green>Input:</color> Drag end event, info: {}", info.ToString());
  });
}

void InputLogger::OnDestroy() {
  // The flag is set only after the provider was found non-null, so passing this check also makes
  // the dereference below valid.
  if (!subscribed) return;
  subscribed = false;
  IInputProvider& provider = *inputProvider;
  provider.RemoveOnTap(tap);
  provider.RemoveOnPointerDown(pointerDown);
  provider.RemoveOnPointerMove(pointerMove);
  provider.RemoveOnPointerUp(pointerUp);
  provider.RemoveOnDragStart(dragStart);
  provider.RemoveOnDrag(drag);
  provider.RemoveOnDragEnd(dragEnd);
}

}  // namespace twindle
