/*
 * Drives an autoplay session by dispatching level signals by hand and checks the text it writes,
 * its count of levels and whether it asks the engine to quit. The services are stubs with fixed
 * answers, so the expected lines depend only on the signals, the level number and the frames run.
 * Each test creates its own session on the fixture's world and calls Begin before the first
 * PlayLevel, as the session has no services until then.
 */
#include "app/bot/autoplay_session.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "game/level_view_provider.h"
#include "levels/game_status_provider.h"
#include "levels/level_provider.h"
#include "support/headless_engine.h"
#include "ui/ui_builder.h"
#include "wallet/wallet.h"

namespace {

// Supplies level numbers but no level: CurrentLevel throws, so a session that asked for the level
// itself would fail the test. Only MoveToNext and MoveTo change the number.
class FixedLevels final : public twindle::ILevelProvider {
 public:
  [[nodiscard]] int CurrentLevelNumber() const override { return number; }
  [[nodiscard]] bool HasCurrentLevel() const override { return false; }
  [[nodiscard]] const twindle::Level& CurrentLevel() const override {
    throw std::logic_error("no level");
  }
  void MoveToNext() override { ++number; }
  void MoveTo(int levelNumber) override { number = levelNumber; }
  [[nodiscard]] twindle::Level GetLevelByNumber(int) override { return {}; }

  int number = 1;
};

// Drops status updates and listeners, which leaves the signals as the way a session here can learn
// that a level started or ended.
class FixedStatus final : public twindle::IGameStatusProvider {
 public:
  [[nodiscard]] twindle::GameStatus CurrentStatus() const override { return {}; }
  void UpdateStatusTo(twindle::GameStatus) override {}
  void RegisterListener(std::shared_ptr<twindle::GameStateChangedAction>) override {}
  [[nodiscard]] bool TryBeginLevelEnd() override { return true; }
};

// Every balance is 0 and Add changes nothing, hence the "coins +0" in the expected lines.
class EmptyWallet final : public corvane::IWallet {
 public:
  [[nodiscard]] corvane::Amount GetAmountOf(const corvane::ICurrencyType<>&) const override {
    return corvane::Amount(0.0);
  }
  [[nodiscard]] std::shared_ptr<corvane::Account> GetAccount(
      const corvane::ICurrencyType<>&) const override {
    return nullptr;
  }
  void Add(const corvane::Money&, std::string_view) override {}
  [[nodiscard]] bool CanSpend(const corvane::Money&) const override { return false; }
  void Spend(const corvane::Money&, std::string_view) override {}
  [[nodiscard]] bool WasInitialized() const override { return true; }
};

// The session over the level signals, with services that stand still.
class AutoplaySessionTest : public testing::Test {
 protected:
  AutoplaySessionTest() {
    // PlayLevel dispatches neither RightMatch nor WrongMatch, which is why the reports show 0
    // pairs and 0 wrong.
    services.signals = {
        std::make_shared<twindle::LevelStarted>(), std::make_shared<twindle::LevelCompleting>(),
        std::make_shared<twindle::LevelFailing>(), std::make_shared<twindle::LevelEnded>(),
        std::make_shared<twindle::RightMatch>(),   std::make_shared<twindle::WrongMatch>()};
    services.levelProvider = levels;
    services.status = std::make_shared<FixedStatus>();
    services.levelView = std::make_shared<twindle::LevelViewProvider>();
    services.windows = std::make_shared<corvane::UiBuilder>();
    services.wallet = std::make_shared<EmptyWallet>();
  }

  // Sends the signals of one won level in order. The 30 frames between start and completion are
  // the "0.5 s" of the report, at 60 frames a second.
  void PlayLevel() {
    services.signals.levelStarted->Dispatch();
    headless.RunFrames(30);
    services.signals.levelCompleting->Dispatch();
    // The number moves on before LevelEnded: the first level ends with the number already at 2,
    // yet its line must say "level 1". The session therefore has to take the number earlier.
    levels->MoveToNext();
    services.signals.levelEnded->Dispatch();
    headless.RunFrames(1);
  }

  // Declared before the world, which is built on this engine and so must be destroyed first.
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::RandomStreams random{7};
  std::ostringstream out;
  std::shared_ptr<FixedLevels> levels = std::make_shared<FixedLevels>();
  twindle::AutoplayServices services;
};

TEST_F(AutoplaySessionTest, EndsTheRunOnceTheBotHasPlayedItsLevels) {
  twindle::AutoplaySession session(world, random, out, {.levels = 2});
  session.Begin(services);
  PlayLevel();
  EXPECT_FALSE(headless.engine.QuitRequested());
  EXPECT_FALSE(session.PlayedThrough());
  PlayLevel();
  EXPECT_TRUE(headless.engine.QuitRequested());
  EXPECT_TRUE(session.PlayedThrough());
  EXPECT_EQ(session.LevelsReported(), 2);
  EXPECT_EQ(out.str(),
            "level 1: completed, pairs 0, wrong 0, coins +0, 0.5 s\n"
            "level 2: completed, pairs 0, wrong 0, coins +0, 0.5 s\n");
  // A session can be begun only once, even after its run is over.
  EXPECT_THROW(session.Begin(services), std::logic_error);
}

// A replay reports its levels and leaves the end of the run to its recorded frames.
TEST_F(AutoplaySessionTest, WithoutLevelsToPlayItOnlyReports) {
  // With no level count given the session does not play, so three finished levels still bring no
  // request to quit.
  twindle::AutoplaySession session(world, random, out, {.stateHash = true});
  EXPECT_FALSE(session.Plays());
  session.Begin(services);
  PlayLevel();
  PlayLevel();
  PlayLevel();
  EXPECT_FALSE(headless.engine.QuitRequested());
  EXPECT_FALSE(session.PlayedThrough());
  EXPECT_EQ(session.LevelsReported(), 3);
  EXPECT_NE(out.str().find("level 3: completed"), std::string::npos) << out.str();
  // The leading line break in the searched text requires the hash to start a line of its own,
  // after an earlier one.
  EXPECT_NE(out.str().find("\nstate hash "), std::string::npos) << out.str();
}

}  // namespace
