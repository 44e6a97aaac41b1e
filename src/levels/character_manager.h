#pragma once

namespace twindle {

// The player and the bots of the level being played.
class ICharacterManager {
 public:
  virtual ~ICharacterManager() = default;
  virtual void PrepareCharacters(int characterAmount) = 0;
};

}  // namespace twindle
