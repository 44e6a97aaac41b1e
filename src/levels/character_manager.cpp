/*
 * Builds the cast of a level afresh on each preparation, replacing the previous one.
 */
#include "levels/character_manager.h"

#include <stdexcept>

#include "di/injector.h"

namespace twindle {

void CharacterManager::Inject(corvane::Injector& injector) {
  characterProvider = injector.Get<ICharacterProvider>();
}

void CharacterManager::PrepareCharacters(int newCharacterAmount) {
  characterAmount = newCharacterAmount;
  player = characterProvider->CreatePlayer();
  bots.clear();
  // The player takes one place of the amount: 4 gives bots 0, 1 and 2, while 1 or less gives none.
  for (int id = 0; id < newCharacterAmount - 1; ++id)
    bots.push_back(characterProvider->CreateBot(id));
  // Holds copies, so SetCharacters leaves `player` and `bots` untouched.
  characters.clear();
  characters.push_back(*player);
  characters.insert(characters.end(), bots.begin(), bots.end());
}

const twindle::Player& CharacterManager::Player() const {
  if (!player) throw std::logic_error("The characters were not prepared yet");
  return *player;
}

}  // namespace twindle
