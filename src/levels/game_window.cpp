/*
 * Shows the current level number when the window starts and closes the window on the level ended
 * signal. The number is written once and not refreshed later.
 */
#include "levels/game_window.h"

#include <fmt/core.h>

#include "di/injector.h"
#include "engine/scene/field_visitor.h"
#include "engine/ui/text.h"
#include "levels/level_flow_signals.h"
#include "levels/level_provider.h"

namespace twindle {

void GameWindow::Inject(corvane::Injector& injector) {
  Window::Inject(injector);
  levelProvider = injector.Get<ILevelProvider>();
  levelEnded = injector.Get<LevelEnded>();
}

void GameWindow::Visit(engine::FieldVisitor& visitor) {
  Window::Visit(visitor);
  engine::VisitField(visitor, "levelLabel", levelLabel);
}

void GameWindow::Start() {
  if (auto* label = levelLabel.Get())
    label->text = fmt::format("Level {0}", levelProvider->CurrentLevelNumber());
  levelEndedConnection = levelEnded->Connect([this] { OnLevelEnded(); });
}

void GameWindow::OnDestroy() {
  // The callback holds a raw `this`, so the connection must be cut before the window goes away.
  levelEndedConnection.Disconnect();
  Window::OnDestroy();
}

void GameWindow::OnLevelEnded() {
  Close();
}

}  // namespace twindle
