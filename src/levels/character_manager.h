#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "levels/character.h"
#include "levels/character_provider.h"

namespace twindle {

// The player and the bots of the level being played.
class ICharacterManager {
 public:
  virtual ~ICharacterManager() = default;
  // The player and characterAmount - 1 bots, made anew.
  virtual void PrepareCharacters(int characterAmount) = 0;

  // Throws std::logic_error before the first preparation.
  [[nodiscard]] virtual const twindle::Player& Player() const = 0;
  [[nodiscard]] virtual const std::vector<Character>& Bots() const = 0;
  // The player first, then the bots.
  [[nodiscard]] virtual const std::vector<Character>& Characters() const = 0;
  virtual void SetCharacters(std::vector<Character> characters) = 0;
  [[nodiscard]] virtual int CharacterAmount() const = 0;
};

class CharacterManager final : public ICharacterManager {
 public:
  void Inject(corvane::Injector& injector);
  void PrepareCharacters(int characterAmount) override;

  [[nodiscard]] const twindle::Player& Player() const override;
  [[nodiscard]] const std::vector<Character>& Bots() const override { return bots; }
  [[nodiscard]] const std::vector<Character>& Characters() const override { return characters; }
  void SetCharacters(std::vector<Character> newCharacters) override {
    characters = std::move(newCharacters);
  }
  [[nodiscard]] int CharacterAmount() const override { return characterAmount; }

 private:
  std::shared_ptr<ICharacterProvider> characterProvider;
  std::optional<twindle::Player> player;
  std::vector<Character> bots;
  std::vector<Character> characters;
  int characterAmount = 0;
};

}  // namespace twindle
