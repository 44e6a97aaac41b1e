#pragma once

#include <memory>

#include "di/command.h"
#include "di/injector.h"
#include "engine/log/log.h"
#include "flow/splash.h"

namespace twindle {

// Finds the splash view and prepares it.
class InitSplashCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override { splash = injector.Get<ISplash>(); }
  void Execute() override { splash->Init(); }

 private:
  std::shared_ptr<ISplash> splash;
};

// Holds its sequence until the splash reports that it is gone.
class RemoveSplashCommand final : public corvane::Command {
 public:
  static constexpr double kRemoveSeconds = 0.9;

  void Inject(corvane::Injector& injector) override { splash = injector.Get<ISplash>(); }
  void Execute() override {
    splash->Remove(
        [release = Retain()] {
          if (!release.IsAlive()) return;
          engine::log::Info("Splash removed: the game has started");
          release.Release();
        },
        kRemoveSeconds);
  }

 private:
  std::shared_ptr<ISplash> splash;
};

}  // namespace twindle
