/*
 * Closes on the play button and sends the level started signal from the closing hook, so closing
 * the window by other means that run the hook starts the level too.
 */
#include "levels/home_window.h"

#include "di/injector.h"
#include "engine/scene/field_visitor.h"
#include "engine/ui/button.h"
#include "levels/level_flow_signals.h"

namespace twindle {

void HomeWindow::Inject(corvane::Injector& injector) {
  Window::Inject(injector);
  levelStarted = injector.Get<LevelStarted>();
}

void HomeWindow::Visit(engine::FieldVisitor& visitor) {
  Window::Visit(visitor);
  engine::VisitField(visitor, "playButton", playButton);
}

void HomeWindow::Start() {
  if (auto* button = playButton.Get())
    button->onClick.AddListener([self = engine::Ref<HomeWindow>(this)] {
      // Goes through a Ref, so a click after the window is gone does nothing.
      if (HomeWindow* window = self.Get()) window->Close();
    });
}

void HomeWindow::BeforeClosing() {
  levelStarted->Dispatch();
}

}  // namespace twindle
