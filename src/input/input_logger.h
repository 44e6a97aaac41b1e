#pragma once

#include <memory>

#include "di/injectable.h"
#include "di/listener_id.h"
#include "engine/scene/component.h"
#include "input/input_provider.h"

namespace twindle {

// A debug view that writes the input provider's events to the log, as its switches ask. It
// subscribes when first enabled and unsubscribes when destroyed.
class InputLogger final : public engine::Component, public corvane::IInjectable {
 public:
  void Inject(corvane::Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;

  bool logTap = false;
  bool logPointer = false;
  // Only with logPointer.
  bool logPointerMove = false;
  bool logDrag = false;
  // Only with logDrag.
  bool logDragMove = false;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Subscribe();

  std::shared_ptr<IInputProvider> inputProvider;
  bool subscribed = false;
  corvane::ListenerId tap;
  corvane::ListenerId pointerDown;
  corvane::ListenerId pointerMove;
  corvane::ListenerId pointerUp;
  corvane::ListenerId dragStart;
  corvane::ListenerId drag;
  corvane::ListenerId dragEnd;
};

}  // namespace twindle
