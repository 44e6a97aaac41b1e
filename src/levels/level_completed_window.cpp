/*
 * Shows the coins of the completed level and plays its sound on start, then waits for the next
 * button, which sends the level completed signal and closes the window.
 */
#include "levels/level_completed_window.h"

#include <fmt/core.h>

#include "di/injector.h"
#include "engine/scene/field_visitor.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "levels/coins_in_level_counter.h"
#include "levels/level_flow_signals.h"
#include "sound/game_sounds.h"

namespace twindle {

void LevelCompletedWindow::Inject(corvane::Injector& injector) {
  Window::Inject(injector);
  coinsInLevelCounter = injector.Get<ICoinsInLevelCounter>();
  gameSounds = injector.Get<corvane::GameSounds>();
  levelCompleted = injector.Get<LevelCompleted>();
}

void LevelCompletedWindow::Visit(engine::FieldVisitor& visitor) {
  Window::Visit(visitor);
  engine::VisitField(visitor, "rewardText", rewardText);
  engine::VisitField(visitor, "nextButton", nextButton);
}

void LevelCompletedWindow::Start() {
  // A count of 25 reads "+25"; NoCoinsInLevelCounter gives "+0".
  if (auto* reward = rewardText.Get())
    reward->text = fmt::format("+{0}", coinsInLevelCounter->CoinsCount());
  gameSounds->LevelCompleted();
  if (auto* button = nextButton.Get())
    button->onClick.AddListener([self = engine::Ref<LevelCompletedWindow>(this)] {
      if (LevelCompletedWindow* window = self.Get()) window->Next();
    });
}

void LevelCompletedWindow::Next() {
  // Lets the signal out once per window: a second click before the window is gone stops here. The
  // flag is set ahead of the dispatch, so a listener that leads back into Next is stopped as well.
  if (isClosing) return;
  isClosing = true;
  levelCompleted->Dispatch();
  Close();
}

}  // namespace twindle
