/*
 * Logs each problem the loaded level order reports; without an order it does nothing.
 */
#include "levels/level_based_configs.h"

#include "engine/log/log.h"

namespace twindle {

void LevelBasedConfigs::PostProcess() {
  const StraightLevelsOrder* order = LevelsOrder.TryGet();
  if (order == nullptr) return;
  for (const std::string& problem : order->Problems())
    engine::log::Error("{}", problem);
}

}  // namespace twindle
