/*
 * Listens to two signals: a level start zeroes the count, and a right match adds the configured
 * reward to it and to the wallet. Prepare makes both connections, so Inject must have run before
 * it.
 */
#include "game/coins_in_level_counter.h"

#include "di/injector.h"
#include "engine/log/log.h"
#include "game/area_settings.h"
#include "game/match_signals.h"
#include "levels/level_flow_signals.h"
#include "wallet/coin.h"
#include "wallet/money_ext.h"
#include "wallet/wallet.h"

namespace twindle {

void CoinsInLevelCounter::Inject(corvane::Injector& injector) {
  levelStarted = injector.Get<LevelStarted>();
  rightMatch = injector.Get<RightMatch>();
  areaSettings = injector.Get<AreaSettings>();
  wallet = injector.Get<corvane::IWallet>();
}

void CoinsInLevelCounter::Prepare() {
  coinsCount = 0;
  startedConnection = levelStarted->Connect([this] { coinsCount = 0; });
  rightConnection = rightMatch->Connect([this] { OnFiguresWereGathered(); });
}

void CoinsInLevelCounter::OnFiguresWereGathered() {
  // Read at each match rather than kept. With a reward of 5, three matches bring the count to 15
  // through three separate wallet additions.
  const int reward = areaSettings->Get().mergeReward;
  // The wallet refuses a negative amount by throwing, which would stop the match's sequence.
  if (reward < 0) {
    engine::log::Error("<color=red>A right match pays {} coins: nothing is paid</color>", reward);
    return;
  }
  coinsCount += reward;
  wallet->Add(corvane::MoneyExt::Of<corvane::Coin>(reward), kReason);
}

}  // namespace twindle
