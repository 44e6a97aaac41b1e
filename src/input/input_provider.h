#pragma once

// The game's pointer input as seven plain events in screen pixels (origin bottom left): tap,
// pointer down, move and up, drag start, drag and drag end. Game code subscribes here and never
// reads the input state itself.
//
// One press gives pointer down, then drag start; a move gives pointer move, then drag (while
// the press lasts); the release gives pointer up, then drag end. Every press starts a drag at
// once, with no distance threshold. A tap is recognised on its own: with a mouse when the left
// button goes down (just before pointer down), on a touch screen when a short touch ends (just
// before pointer up). Handlers of one event run in the order added, on the main thread, in the
// Input phase.

#include <functional>
#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "di/injector.h"
#include "di/listener_id.h"
#include "di/signal.h"
#include "input/drag_info.h"
#include "input/input_actions.h"

namespace engine {
class Engine;
}

namespace twindle {

using PositionHandler = std::function<void(const glm::vec2&)>;
using DragHandler = std::function<void(const DragInfo&)>;

class IInputProvider {
 public:
  virtual ~IInputProvider() = default;

  virtual corvane::ListenerId AddOnTap(PositionHandler handler) = 0;
  virtual void RemoveOnTap(corvane::ListenerId id) = 0;
  virtual corvane::ListenerId AddOnPointerDown(PositionHandler handler) = 0;
  virtual void RemoveOnPointerDown(corvane::ListenerId id) = 0;
  virtual corvane::ListenerId AddOnPointerMove(PositionHandler handler) = 0;
  virtual void RemoveOnPointerMove(corvane::ListenerId id) = 0;
  virtual corvane::ListenerId AddOnPointerUp(PositionHandler handler) = 0;
  virtual void RemoveOnPointerUp(corvane::ListenerId id) = 0;
  virtual corvane::ListenerId AddOnDragStart(DragHandler handler) = 0;
  virtual void RemoveOnDragStart(corvane::ListenerId id) = 0;
  virtual corvane::ListenerId AddOnDrag(DragHandler handler) = 0;
  virtual void RemoveOnDrag(corvane::ListenerId id) = 0;
  virtual corvane::ListenerId AddOnDragEnd(DragHandler handler) = 0;
  virtual void RemoveOnDragEnd(corvane::ListenerId id) = 0;

  // Where the pointer (mouse or first finger) is now.
  [[nodiscard]] virtual glm::vec2 PointerPosition() const = 0;
};

class InputProvider final : public IInputProvider {
 public:
  void Inject(corvane::Injector& injector);
  // Prepares the provider once its injection points are filled.
  void PostConstruct() { Prepare(); }

  corvane::ListenerId AddOnTap(PositionHandler handler) override;
  void RemoveOnTap(corvane::ListenerId id) override;
  corvane::ListenerId AddOnPointerDown(PositionHandler handler) override;
  void RemoveOnPointerDown(corvane::ListenerId id) override;
  corvane::ListenerId AddOnPointerMove(PositionHandler handler) override;
  void RemoveOnPointerMove(corvane::ListenerId id) override;
  corvane::ListenerId AddOnPointerUp(PositionHandler handler) override;
  void RemoveOnPointerUp(corvane::ListenerId id) override;
  corvane::ListenerId AddOnDragStart(DragHandler handler) override;
  void RemoveOnDragStart(corvane::ListenerId id) override;
  corvane::ListenerId AddOnDrag(DragHandler handler) override;
  void RemoveOnDrag(corvane::ListenerId id) override;
  corvane::ListenerId AddOnDragEnd(DragHandler handler) override;
  void RemoveOnDragEnd(corvane::ListenerId id) override;

  [[nodiscard]] glm::vec2 PointerPosition() const override;

 private:
  // Builds the action map, subscribes to its actions and enables it.
  void Prepare();
  void StartDrag(glm::vec2 position);
  void ContinueDrag(glm::vec2 position);
  void EndDrag(glm::vec2 position);

  std::shared_ptr<engine::Engine> engine;
  std::unique_ptr<InputActions> input;
  corvane::Signal<glm::vec2> onTap;
  corvane::Signal<glm::vec2> onPointerDown;
  corvane::Signal<glm::vec2> onPointerMove;
  corvane::Signal<glm::vec2> onPointerUp;
  corvane::Signal<DragInfo> onDragStart;
  corvane::Signal<DragInfo> onDrag;
  corvane::Signal<DragInfo> onDragEnd;
  std::optional<DragInfo> drag;
  bool isHolding = false;
};

}  // namespace twindle
