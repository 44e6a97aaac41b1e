#pragma once

// The "Game.Autoplay" module, added to a run by --autoplay and --replay-input only: it binds
// nothing, and its initializer hands the game's services to the run's autoplay session. Low
// priority, so that it prepares after every module whose services it reads.

#include <memory>
#include <string>

#include "app/bot/autoplay_session.h"
#include "core/module_installer.h"

namespace twindle {

class AutoplayInstaller final : public corvane::ModuleInstaller {
 public:
  class Initializer final : public corvane::IModuleInitializer {
   public:
    explicit Initializer(std::shared_ptr<AutoplaySession> session) : session(std::move(session)) {}

    void Inject(corvane::Injector& injector) override;
    void Prepare() override { session->Begin(services); }

   private:
    std::shared_ptr<AutoplaySession> session;
    AutoplayServices services;
  };

  explicit AutoplayInstaller(std::shared_ptr<AutoplaySession> session)
      : session(std::move(session)) {}

  [[nodiscard]] std::string Name() const override { return "Game.Autoplay"; }
  [[nodiscard]] corvane::Priority GetPriority() const override { return corvane::Priority::Low; }
  [[nodiscard]] std::shared_ptr<corvane::IModuleInitializer> LogicInitializer() override {
    return std::make_shared<Initializer>(session);
  }

 private:
  std::shared_ptr<AutoplaySession> session;
};

}  // namespace twindle
