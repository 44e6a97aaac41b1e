/*
 * Turns a press of the retry button into one LevelFailed signal, then closes the window.
 */
#include "levels/level_failed_window.h"

#include "di/injector.h"
#include "engine/scene/field_visitor.h"
#include "engine/ui/button.h"
#include "levels/level_flow_signals.h"

namespace twindle {

void LevelFailedWindow::Inject(corvane::Injector& injector) {
  Window::Inject(injector);
  levelFailed = injector.Get<LevelFailed>();
}

void LevelFailedWindow::Visit(engine::FieldVisitor& visitor) {
  Window::Visit(visitor);
  engine::VisitField(visitor, "retryButton", retryButton);
}

void LevelFailedWindow::Start() {
  // The listener looks the window up through a Ref at each press, so it does nothing once the
  // window is gone.
  if (auto* button = retryButton.Get())
    button->onClick.AddListener([self = engine::Ref<LevelFailedWindow>(this)] {
      if (LevelFailedWindow* window = self.Get()) window->Restart();
    });
}

void LevelFailedWindow::Restart() {
  if (isClosing) return;
  // Set before the dispatch, so a second press while the window closes sends nothing.
  isClosing = true;
  levelFailed->Dispatch();
  Close();
}

}  // namespace twindle
