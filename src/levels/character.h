#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace twindle {

// One who plays a level: the player or a bot. Bots are numbered from 0 like the player, who is
// told apart by IsPlayer, so equality looks at both.
class Character {
 public:
  Character(int id, std::string name, bool isPlayer)
      : Id(id), Name(std::move(name)), IsPlayer(isPlayer) {}

  friend bool operator==(const Character& left, const Character& right) {
    return left.Id == right.Id && left.IsPlayer == right.IsPlayer;
  }

  // Unsigned, so that a large id wraps instead of overflowing.
  [[nodiscard]] std::size_t Hash() const {
    return (static_cast<std::uint32_t>(Id) * 397u) ^ (IsPlayer ? 1u : 0u);
  }

  int Id = 0;
  std::string Name;
  bool IsPlayer = false;
};

class Player final : public Character {
 public:
  explicit Player(std::string name) : Character(0, std::move(name), true) {}
};

}  // namespace twindle
