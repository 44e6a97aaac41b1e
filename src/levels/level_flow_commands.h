#pragma once

// The level flow's own steps between its signals.

#include <memory>

#include "core/routine_provider.h"
#include "di/command.h"
#include "levels/character_manager.h"
#include "levels/level_based_configs.h"
#include "levels/level_flow_signals.h"
#include "levels/level_provider.h"

namespace twindle {

class IGameStatusProvider;

// Stops its sequence when the level has ended, or another end signal is ending it: the status
// turns final only after the completing delay, so it alone would let a second end through.
class CheckIfGameEndedCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<IGameStatusProvider> statusProvider;
};

// Asks for the current level and holds its sequence until that level is ready.
class PrepareCurrentLevelCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<ILevelProvider> levelProvider;
  std::shared_ptr<PrepareLevel> prepareLevel;
  std::shared_ptr<LevelReadyToStart> levelReady;
};

class PrepareCharactersCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<ICharacterManager> characterManager;
  std::shared_ptr<ILevelProvider> levelProvider;
};

class MoveToNextLevelCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override;
  void Execute() override { levelProvider->MoveToNext(); }

 private:
  std::shared_ptr<ILevelProvider> levelProvider;
};

// Holds its sequence for a delay of the level settings, in real time; a delay of zero or less
// holds it until the next frame.
class LevelDelayCommand : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override;
  void Execute() override;

 protected:
  // Seconds.
  [[nodiscard]] virtual float Delay(const LevelSettings& settings) const = 0;

 private:
  std::shared_ptr<LevelBasedConfigs> configs;
  std::shared_ptr<corvane::IRoutineProvider> routines;
};

class WaitAfterLevelCompletingCommand final : public LevelDelayCommand {
 protected:
  [[nodiscard]] float Delay(const LevelSettings& settings) const override {
    return settings.LevelCompleteDelay;
  }
};

class WaitBeforeLevelFailedCommand final : public LevelDelayCommand {
 protected:
  [[nodiscard]] float Delay(const LevelSettings& settings) const override {
    return settings.LevelFailDelay;
  }
};

}  // namespace twindle
