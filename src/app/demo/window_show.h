#pragma once

// `--show-window NAME`: one level window ("UI/<NAME>") open over the first area, on a context of
// its own with the interface module and stand-ins for what the window reads, so that the
// screenshots can draw it without playing the level flow.

#include <memory>

#include "engine/scene/component.h"

namespace twindle {

class WindowShow final : public engine::Component {
 public:
  WindowShow();
  ~WindowShow() override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  struct Context;

  std::unique_ptr<Context> context;
};

}  // namespace twindle
