#pragma once

// Pays each right match into the wallet at once and keeps the coins earned since the level
// started, which the completed window shows. Made when the game module starts.

#include <memory>

#include "di/signal_connection.h"
#include "levels/coins_in_level_counter.h"

namespace corvane {
class Injector;
class IWallet;
}  // namespace corvane

namespace twindle {

class AreaSettings;
class LevelStarted;
class RightMatch;

class CoinsInLevelCounter final : public ICoinsInLevelCounter {
 public:
  static constexpr const char* kReason = "figures were gathered";

  void Inject(corvane::Injector& injector);
  void PostConstruct() { Prepare(); }
  void Prepare();

  [[nodiscard]] int CoinsCount() const override { return coinsCount; }

 private:
  void OnFiguresWereGathered();

  std::shared_ptr<LevelStarted> levelStarted;
  std::shared_ptr<RightMatch> rightMatch;
  std::shared_ptr<AreaSettings> areaSettings;
  std::shared_ptr<corvane::IWallet> wallet;
  corvane::SignalConnection startedConnection;
  corvane::SignalConnection rightConnection;
  int coinsCount = 0;
};

}  // namespace twindle
