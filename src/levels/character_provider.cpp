#include "levels/character_provider.h"

#include <string>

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
  const int turn = TakeNameTurn();
  return Character(id, names[static_cast<std::size_t>(turn) % names.size()], false);
}

int CharacterProvider::TakeNameTurn() {
  const auto turn = static_cast<int>(store->GetInt(kNameCounterKey, 0));
  store->SetInt(kNameCounterKey, turn + 1);
  return turn;
}

}  // namespace twindle
