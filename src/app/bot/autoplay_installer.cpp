/*
 * Collects the signals and services that autoplay works with and keeps them in the initializer
 * until Prepare hands them to the session, so Inject has to run first.
 */
#include "app/bot/autoplay_installer.h"

#include "di/injector.h"
#include "game/level_view_provider.h"
#include "levels/game_status_provider.h"
#include "levels/level_provider.h"
#include "ui/ui_builder.h"
#include "wallet/wallet.h"

namespace twindle {

void AutoplayInstaller::Initializer::Inject(corvane::Injector& injector) {
  // The level reporter gets the whole set, while the bot's progress hangs on levelStarted and
  // levelEnded alone.
  services.signals = LevelSignals{.levelStarted = injector.Get<LevelStarted>(),
                                  .levelCompleting = injector.Get<LevelCompleting>(),
                                  .levelFailing = injector.Get<LevelFailing>(),
                                  .levelEnded = injector.Get<LevelEnded>(),
                                  .rightMatch = injector.Get<RightMatch>(),
                                  .wrongMatch = injector.Get<WrongMatch>()};
  services.levelProvider = injector.Get<ILevelProvider>();
  services.status = injector.Get<IGameStatusProvider>();
  services.levelView = injector.Get<ILevelViewProvider>();
  services.windows = injector.Get<corvane::UiBuilder>();
  services.wallet = injector.Get<corvane::IWallet>();
}

}  // namespace twindle
