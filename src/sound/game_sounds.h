#pragma once

#include <string_view>

namespace corvane {

// Defined with the sounds' settings; a tap passes one only to replace the usual tap sound.
struct Audio;

// The game's sound and haptic requests. For now each request is only logged, so that the game
// can already call them where they belong; nothing plays yet.
class GameSounds {
 public:
  // Plays overrideSound, or the tap sound when none is given, then the tap haptic.
  void Tap(const Audio* overrideSound = nullptr);
  // A half has finished its lift or drop after a tap.
  void SelectFigure();
  void RightMerge();
  void WrongSelectedFigures();
  // The level-completed window has opened.
  void LevelCompleted();
  // The vibration toggle, before the setting changes.
  void ChangeVibrationMode();

 private:
  static void Request(std::string_view what);
};

}  // namespace corvane
