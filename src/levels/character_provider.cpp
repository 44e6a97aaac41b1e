/*
 * Makes the player from the user's name and bots from the configured names, handed out in turn by
 * a counter kept in the key-value store.
 */
#include "levels/character_provider.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/log/log.h"
#include "engine/storage/key_value_store.h"

namespace twindle {

void CharacterProvider::Inject(corvane::Injector& injector) {
  config = injector.Get<LevelBasedConfigs>();
  userDataProvider = injector.Get<IUserDataProvider>();
  store = injector.Get<engine::KeyValueStore>();
}

twindle::Player CharacterProvider::CreatePlayer() {
  return twindle::Player(userDataProvider->Name());
}

Character CharacterProvider::CreateBot(int id) {
  const std::vector<std::string>& names = config->Names.Get();
  // Also keeps the modulo below from dividing by zero; the counter does not advance here.
  if (names.empty()) {
    engine::log::Error("Characters: the \"names\" list is empty; bot {} is named {}", id,
                       kDefaultBotName);
    return Character(id, std::string(kDefaultBotName), false);
  }
  const int turn = TakeNameTurn();
  // With three names, turns 0 to 4 pick names 0, 1, 2, 0 and 1.
  return Character(id, names[static_cast<std::size_t>(turn) % names.size()], false);
}

int CharacterProvider::TakeNameTurn() {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
  std::int64_t turn = store->GetInt(kNameCounterKey, 0);
  // Checked in 64 bits, before the cast to int could change the value.
  if (turn < 0 || turn > kLargest) turn = 0;
  store->SetInt(kNameCounterKey, turn == kLargest ? 0 : turn + 1);
  return static_cast<int>(turn);
}

}  // namespace twindle
