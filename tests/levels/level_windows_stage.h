/*
 * Gives window tests a context in which the level number and the coin count are plain fields. The
 * fakes are bound by value as shared pointers, so a test that sets a field changes what the
 * windows read. The signals are singletons, so a test and a window asking for one get the same
 * object.
 */
#pragma once

#include <memory>

#include "game/game_components.h"
#include "levels/coins_in_level_counter.h"
#include "levels/level_flow_signals.h"
#include "levels/level_provider.h"
#include "levels/level_windows.h"
#include "sound/game_sounds.h"
#include "ui/ui_stage.h"

namespace support {

class FakeLevelProvider final : public twindle::ILevelProvider {
 public:
  [[nodiscard]] int CurrentLevelNumber() const override { return number; }
  [[nodiscard]] bool HasCurrentLevel() const override { return true; }
  // Does not follow `number`: moving changes the number alone, and this stays the object the test
  // filled.
  [[nodiscard]] const twindle::Level& CurrentLevel() const override { return level; }
  void MoveToNext() override { ++number; }
  void MoveTo(int levelNumber) override { number = levelNumber; }
  [[nodiscard]] twindle::Level GetLevelByNumber(int levelNumber) override {
    return twindle::Level{.LevelNumber = levelNumber};
  }

  int number = 1;
  twindle::Level level;
};

class FakeCoinsInLevelCounter final : public twindle::ICoinsInLevelCounter {
 public:
  [[nodiscard]] int CoinsCount() const override { return coins; }

  int coins = 0;
};

// The game's own window templates on the interface module's root, with fakes for what the
// windows read.
class LevelWindowsStage : public UiStage {
 protected:
  // The base class has built `injection` and the member initialisers below have made both fakes
  // before this body binds them.
  LevelWindowsStage() {
    twindle::RegisterLevelWindows();
    // The completed window's exclamation.
    twindle::RegisterGameComponents();
    injection.Bind<twindle::ILevelProvider>().ToValue(levelProvider);
    injection.Bind<twindle::ICoinsInLevelCounter>().ToValue(coins);
    injection.Bind<corvane::GameSounds>().ToSingleton();
    injection.Bind<twindle::LevelStarted>().ToSingleton();
    injection.Bind<twindle::LevelEnded>().ToSingleton();
    injection.Bind<twindle::LevelCompleted>().ToSingleton();
    injection.Bind<twindle::LevelFailed>().ToSingleton();
  }

  std::shared_ptr<FakeLevelProvider> levelProvider = std::make_shared<FakeLevelProvider>();
  std::shared_ptr<FakeCoinsInLevelCounter> coins = std::make_shared<FakeCoinsInLevelCounter>();
};

}  // namespace support
