/*
 * Checks how characters compare, how the manager builds a level's player and bots, and how the
 * user's name is kept and changed. Bots take their names in turn from a configured list, led by a
 * counter in the key-value store under "name", so the names a test expects depend on how many bots
 * were made before. The player's name comes from the user data provider instead and leaves that
 * counter alone. The stage supplies the container, the store, the configs and the captured log.
 */
#include "levels/character.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "levels/character_manager.h"
#include "levels/character_provider.h"
#include "levels/level_stage.h"
#include "levels/user_data_provider.h"
#include "saves/save_signals.h"

namespace {

using twindle::Character;
using twindle::ICharacterManager;
using twindle::Player;

// Reduces characters to their names, because Character equality ignores the name and would let a
// wrong one pass.
std::vector<std::string> Names(const std::vector<Character>& characters) {
  std::vector<std::string> names;
  for (const Character& character : characters)
    names.push_back(character.Name);
  return names;
}

TEST(CharacterTest, IsEqualByIdAndBeingThePlayer) {
  EXPECT_EQ(Character(3, "Mila", false), Character(3, "Oskar", false));
  EXPECT_NE(Character(3, "Mila", false), Character(4, "Mila", false));
  // The player's id is 0 as well, so only the player flag keeps these two apart.
  EXPECT_NE(Character(0, "YOU", false), Player("YOU"));
  EXPECT_EQ(Player("YOU"), Player("Someone"));
  EXPECT_EQ(Character(5, "x", false).Hash(), std::size_t{5 * 397});
  EXPECT_EQ(Player("YOU").Hash(), std::size_t{1});
  // The hash is the id times 397, with the lowest bit flipped for the player: 5 * 397 = 1985
  // becomes 1984.
  EXPECT_EQ(Character(5, "x", true).Hash(), std::size_t{(5 * 397) ^ 1});
}

class CharactersTest : public levels_test::LevelStage {
 protected:
  CharactersTest() { Configure(R"({"MainLevelsOrder": ["a"]})", "[]"); }

  // The amount includes the player, so 4 yields the player and three bots.
  [[nodiscard]] std::vector<std::string> Prepare(int amount) {
    const auto manager = Get<ICharacterManager>();
    manager->PrepareCharacters(amount);
    return Names(manager->Characters());
  }
};

TEST_F(CharactersTest, ThePlayerComesFirstAndTheBotsFollowWithTheNamesInTurn) {
  EXPECT_EQ(Prepare(4), (std::vector<std::string>{"YOU", "Mila", "Oskar", "Juno"}));
  const auto manager = Get<ICharacterManager>();
  EXPECT_TRUE(manager->Player().IsPlayer);
  EXPECT_EQ(manager->CharacterAmount(), 4);
  ASSERT_EQ(manager->Bots().size(), 3u);
  for (int id = 0; id < 3; ++id) {
    // Bot ids count from 0 in list order, so bot 0 shares its id with the player and differs by
    // the flag.
    EXPECT_EQ(manager->Bots()[id].Id, id);
    EXPECT_FALSE(manager->Bots()[id].IsPlayer);
  }
  // The counter grows by one per bot and is stored without being wrapped to the list's length; the
  // remainder is taken when a name is picked.
  EXPECT_EQ(store.GetInt("name"), 3);
  // 3 mod 3 = 0: the next level starts the list again.
  EXPECT_EQ(Prepare(4), (std::vector<std::string>{"YOU", "Mila", "Oskar", "Juno"}));
  EXPECT_EQ(store.GetInt("name"), 6);
}

TEST_F(CharactersTest, ThePlayerAloneLeavesTheCounter) {
  EXPECT_EQ(Prepare(1), std::vector<std::string>{"YOU"});
  EXPECT_TRUE(Get<ICharacterManager>()->Bots().empty());
  // The fallback of -1 comes back only if the key was never written, which a stored 0 would not
  // show.
  EXPECT_EQ(store.GetInt("name", -1), -1);
}

TEST_F(CharactersTest, TheTurnGoesOnAcrossRuns) {
  EXPECT_EQ(Prepare(3), (std::vector<std::string>{"YOU", "Mila", "Oskar"}));
  // Two bots have moved the counter to 2. It has to reach the file before a second store can read
  // it there.
  ASSERT_TRUE(store.Save());
  // The next run: a new context over the same store file.
  engine::KeyValueStore reopened(files, folder.Path());
  auto provider = std::make_shared<twindle::CharacterProvider>();
  corvane::InjectionBinder next;
  next.Bind<engine::KeyValueStore>().ToValue(reopened);
  next.Bind<twindle::LevelBasedConfigs>().ToValue(configs);
  next.Bind<twindle::IUserDataProvider>().ToValue(Get<twindle::IUserDataProvider>());
  // The provider is made by hand, so its dependencies are injected here before the first
  // CreateBot.
  next.GetInjector().Inject(*provider);
  // 2 mod 3 = 2 gives the third name; the counter is then 3, and 3 mod 3 = 0 gives the first.
  EXPECT_EQ(provider->CreateBot(0).Name, "Juno");
  EXPECT_EQ(provider->CreateBot(1).Name, "Mila");
}

TEST_F(CharactersTest, ACounterOutsideItsRangeStartsAgainAtTheFirstName) {
  struct Case {
    std::int64_t stored;
    std::string name;
    std::int64_t next;
  };
  // A counter is valid from 0 to 2147483647. Anything outside counts as 0, giving the first name
  // and storing 1. The largest value is still used, 2147483647 mod 3 = 1 being Oskar, but the next
  // one wraps to 0 instead of leaving the range.
  constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
  for (const Case& counter :
       {Case{-1, "Mila", 1}, Case{std::numeric_limits<std::int64_t>::min(), "Mila", 1},
        Case{kLargest + 1, "Mila", 1}, Case{kLargest, "Oskar", 0}, Case{4, "Oskar", 5}}) {
    store.SetInt("name", counter.stored);
    EXPECT_EQ(Get<twindle::ICharacterProvider>()->CreateBot(0).Name, counter.name)
        << counter.stored;
    EXPECT_EQ(store.GetInt("name"), counter.next) << counter.stored;
  }
}

TEST_F(CharactersTest, AnEmptyNameListIsAnErrorAndBotsGetTheDefaultName) {
  // With no names there is no remainder to take, so each bot falls back to a fixed name and logs
  // an error of its own.
  configs->Names.AssignFromText("[]");
  EXPECT_EQ(Prepare(3), (std::vector<std::string>{"YOU", "Bot", "Bot"}));
  EXPECT_EQ(
      log.Texts(engine::LogLevel::Error),
      (std::vector<std::string>{"Characters: the \"names\" list is empty; bot 0 is named Bot",
                                "Characters: the \"names\" list is empty; bot 1 is named Bot"}));
}

TEST_F(CharactersTest, ThePlayerCarriesTheUserName) {
  ASSERT_TRUE(Get<twindle::IUserDataProvider>()->TrySetName("Ada"));
  EXPECT_EQ(Prepare(2).front(), "Ada");
}

class UserDataProviderTest : public levels_test::LevelStage {
 protected:
  UserDataProviderTest() {
    // Registered before the test body runs, so the count covers every save request the test
    // causes.
    Get<corvane::SaveRequested>()->AddListener([this] { ++saveRequests; });
  }
  int saveRequests = 0;
};

TEST_F(UserDataProviderTest, ANewPlayerIsYou) {
  const auto user =
      std::dynamic_pointer_cast<twindle::UserDataProvider>(Get<twindle::IUserDataProvider>());
  ASSERT_NE(user, nullptr);
  user->PrepareInitial();
  EXPECT_EQ(user->Name(), "YOU");
  EXPECT_EQ(user->Serialize().Name, "YOU");
  twindle::UserSave saved;
  saved.Name = "Kira";
  // Loading a save replaces the initial name outright.
  user->Deserialize(saved, {});
  EXPECT_EQ(user->Name(), "Kira");
}

TEST_F(UserDataProviderTest, TrySetNameTakesOnlyANewNonEmptyName) {
  const auto user = Get<twindle::IUserDataProvider>();
  // The current name and an empty one are refused without side effects: no save request and no log
  // line.
  EXPECT_FALSE(user->TrySetName("YOU"));
  EXPECT_FALSE(user->TrySetName(""));
  EXPECT_EQ(saveRequests, 0);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Info).empty());
  EXPECT_TRUE(user->TrySetName("Leon"));
  EXPECT_EQ(user->Name(), "Leon");
  EXPECT_EQ(saveRequests, 1);
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            std::vector<std::string>{"Name changed to: <color=yellow>Leon</color>"});
  // The name accepted above is now the current one, so repeating it is refused and the count stays
  // at 1.
  EXPECT_FALSE(user->TrySetName("Leon"));
  EXPECT_EQ(saveRequests, 1);
}

}  // namespace
