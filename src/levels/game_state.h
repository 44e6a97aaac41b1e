#pragma once

#include <cstdint>
#include <string>

namespace twindle {

// Which phase the game is in; values are bit flags so that listeners can react to several.
enum class GameState : std::uint32_t {
  Initial = 1,
  AtHomeScreen = 2,
  LevelStarted = 4,
  TutorialStarted = 8,
  LevelCompleted = 16,
  LevelFailed = 32,
};

[[nodiscard]] constexpr GameState operator|(GameState left, GameState right) {
  return static_cast<GameState>(static_cast<std::uint32_t>(left) |
                                static_cast<std::uint32_t>(right));
}

[[nodiscard]] constexpr bool HasCommonFlag(GameState left, GameState right) {
  return (static_cast<std::uint32_t>(left) & static_cast<std::uint32_t>(right)) != 0;
}

// The value's name; a combination of flags is written as its number.
[[nodiscard]] std::string GameStateName(GameState state);

struct GameStatus {
  GameState State = GameState::Initial;

  [[nodiscard]] bool IsFinalState() const {
    return State == GameState::LevelCompleted || State == GameState::LevelFailed;
  }
};

}  // namespace twindle
