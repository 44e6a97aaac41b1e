/*
 * Tests the provider that holds the current game status, announces changes and runs the actions
 * registered for them. The signal's listener and the actions write to one shared journal, so its
 * order shows the order in which an update reaches them. The rest covers which states are final,
 * the claim that lets a level end only once, and the names used for states in the log.
 */
#include "levels/game_status_provider.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "di/injection_binder.h"
#include "di/injector.h"
#include "support/log_capture.h"

namespace {

using engine::LogLevel;
using twindle::GameState;
using twindle::GameStatus;
using Journal = std::vector<std::string>;

// An action that notes its name in the journal when it runs. Do needs Inject to have run first,
// since the journal pointer is null until then; the tests register their actions uninjected and
// leave that step to the provider.
class NotingAction final : public twindle::GameStateChangedAction {
 public:
  NotingAction(std::string name, GameState to) : name(std::move(name)), to(to) {}

  void Inject(corvane::Injector& injector) override { journal = injector.Get<Journal>(); }
  [[nodiscard]] GameState To() const override { return to; }
  void Do() override { journal->push_back(name); }

 private:
  std::string name;
  GameState to;
  std::shared_ptr<Journal> journal;
};

class GameStatusProviderTest : public testing::Test {
 protected:
  GameStatusProviderTest() {
    // Binds the fixture's own journal as a value, so an injected action writes to the same vector
    // the tests read.
    injection.Bind<Journal>().ToValue(journal);
    // It has to be a singleton: the listener added below hears the provider only if both get the
    // same signal object.
    injection.Bind<twindle::GameStatusChanged>().ToSingleton();
    injection.Bind<twindle::IGameStatusProvider>().To<twindle::GameStatusProvider>().ToSingleton();
    provider = injection.GetInstance<twindle::IGameStatusProvider>();
    injection.GetInstance<twindle::GameStatusChanged>()->AddListener(
        [this](const GameStatus& status) {
          journal->push_back("changed to " + twindle::GameStateName(status.State));
        });
  }

  support::LogCapture log;
  corvane::InjectionBinder injection;
  // Member initializers run before the constructor's body, so the journal exists by the time it is
  // bound there.
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<twindle::IGameStatusProvider> provider;
};

TEST_F(GameStatusProviderTest, StartsInitialAndNotFinal) {
  EXPECT_EQ(provider->CurrentStatus().State, GameState::Initial);
  EXPECT_FALSE(provider->CurrentStatus().IsFinalState());
}

TEST(GameStatusTest, OnlyTheEndsOfALevelAreFinal) {
  for (const GameState state : {GameState::Initial, GameState::AtHomeScreen,
                                GameState::LevelStarted, GameState::TutorialStarted})
    EXPECT_FALSE(GameStatus{state}.IsFinalState()) << twindle::GameStateName(state);
  EXPECT_TRUE(GameStatus{GameState::LevelCompleted}.IsFinalState());
  EXPECT_TRUE(GameStatus{GameState::LevelFailed}.IsFinalState());
  // A state is final when it equals one of the two ends, not when it merely contains their flags,
  // so both combined are not final.
  EXPECT_FALSE(GameStatus{GameState::LevelCompleted | GameState::LevelFailed}.IsFinalState());
}

// Stored, logged, announced, then the actions whose states share a flag with it, in order.
TEST_F(GameStatusProviderTest, AnUpdateIsLoggedAnnouncedAndReachesMatchingActions) {
  // This action covers two states through a combined mask. LevelFailed shares a flag with it and
  // with the "failed" action, so both run, in the order registered; LevelStarted shares none with
  // either.
  provider->RegisterListener(
      std::make_shared<NotingAction>("ended", GameState::LevelCompleted | GameState::LevelFailed));
  provider->RegisterListener(std::make_shared<NotingAction>("started", GameState::LevelStarted));
  provider->RegisterListener(std::make_shared<NotingAction>("failed", GameState::LevelFailed));

  provider->UpdateStatusTo(GameStatus{GameState::LevelStarted});
  provider->UpdateStatusTo(GameStatus{GameState::LevelFailed});

  // For each update the signal's entry comes before those of the actions.
  EXPECT_EQ(*journal, (Journal{"changed to LevelStarted", "started", "changed to LevelFailed",
                               "ended", "failed"}));
  EXPECT_EQ(provider->CurrentStatus().State, GameState::LevelFailed);
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "Game Status changed to <color=blue>LevelFailed</color>"));
}

// Only the first end signal of a level may end it; the next level may end again.
TEST_F(GameStatusProviderTest, TheEndOfALevelIsClaimedOnce) {
  provider->UpdateStatusTo(GameStatus{GameState::LevelStarted});
  EXPECT_TRUE(provider->TryBeginLevelEnd());
  EXPECT_FALSE(provider->TryBeginLevelEnd());
  provider->UpdateStatusTo(GameStatus{GameState::LevelCompleted});
  // Reaching the final state doesn't free the claim, so a late end signal is still refused. Only
  // the next LevelStarted opens it again.
  EXPECT_FALSE(provider->TryBeginLevelEnd());
  provider->UpdateStatusTo(GameStatus{GameState::LevelStarted});
  EXPECT_TRUE(provider->TryBeginLevelEnd());
}

TEST(GameStateNameTest, NamesEachValueAndNumbersCombinations) {
  EXPECT_EQ(twindle::GameStateName(GameState::Initial), "Initial");
  EXPECT_EQ(twindle::GameStateName(GameState::AtHomeScreen), "AtHomeScreen");
  EXPECT_EQ(twindle::GameStateName(GameState::TutorialStarted), "TutorialStarted");
  EXPECT_EQ(twindle::GameStateName(GameState::LevelCompleted), "LevelCompleted");
  // A combination has no name of its own and is written as the decimal value of its combined
  // flags.
  EXPECT_EQ(twindle::GameStateName(GameState::LevelStarted | GameState::LevelFailed), "36");
}

}  // namespace
