#pragma once

#include <memory>
#include <string_view>

#include "di/injector.h"
#include "levels/character.h"
#include "levels/level_based_configs.h"
#include "levels/user_data_provider.h"

namespace engine {
class KeyValueStore;
}

namespace twindle {

class ICharacterProvider {
 public:
  virtual ~ICharacterProvider() = default;
  // Named as the user is.
  [[nodiscard]] virtual twindle::Player CreatePlayer() = 0;
  // Named with the next name of the configured list, in turn over all runs.
  [[nodiscard]] virtual Character CreateBot(int id) = 0;
};

class CharacterProvider final : public ICharacterProvider {
 public:
  // The key-value entry counting the bot names handed out so far.
  static constexpr std::string_view kNameCounterKey = "name";
  // For bots when the configured list is empty.
  static constexpr std::string_view kDefaultBotName = "Bot";

  void Inject(corvane::Injector& injector);
  [[nodiscard]] twindle::Player CreatePlayer() override;
  [[nodiscard]] Character CreateBot(int id) override;

 private:
  // The counter's value, advanced in the store; one outside 0…2^31-1 counts as 0.
  [[nodiscard]] int TakeNameTurn();

  std::shared_ptr<LevelBasedConfigs> config;
  std::shared_ptr<IUserDataProvider> userDataProvider;
  std::shared_ptr<engine::KeyValueStore> store;
};

}  // namespace twindle
