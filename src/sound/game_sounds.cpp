/*
 * Gives each game event a fixed label and passes it to Request, the single place where labels
 * reach the debug log.
 */
#include "sound/game_sounds.h"

#include "engine/log/log.h"

namespace corvane {

// The sound is only compared with null, never read, so the incomplete Audio type is enough here.
void GameSounds::Tap(const Audio* overrideSound) {
  Request(overrideSound != nullptr ? "Tap (own sound)" : "Tap");
}

void GameSounds::SelectFigure() {
  Request("SelectFigure");
}

void GameSounds::RightMerge() {
  Request("RightMerge");
}

void GameSounds::WrongSelectedFigures() {
  Request("WrongSelectedFigures");
}

void GameSounds::LevelCompleted() {
  Request("LevelCompleted");
}

void GameSounds::ChangeVibrationMode() {
  Request("ChangeVibrationMode");
}

void GameSounds::Request(std::string_view what) {
  engine::log::Debug("GameSounds: {}", what);
}

}  // namespace corvane
