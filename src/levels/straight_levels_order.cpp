#include "levels/straight_levels_order.h"

#include "engine/random/random.h"

namespace twindle {

LevelOrder StraightLevelsOrder::GetLevelOrder(int levelNumber, engine::RandomStream& random) const {
  if (const auto cached = cache.find(levelNumber); cached != cache.end()) return cached->second;
  LevelOrder order = Compute(levelNumber, random);
  cache.emplace(levelNumber, order);
  return order;
}

LevelOrder StraightLevelsOrder::Compute(int levelNumber, engine::RandomStream& random) const {
  const auto tutorialCount = static_cast<int>(TutorialLevelsOrder.size());
  if (levelNumber <= tutorialCount) return {TutorialLevelsOrder[levelNumber - 1], true};
  const int index = levelNumber - tutorialCount - 1;
  if (index < static_cast<int>(MainLevelsOrder.size())) return {MainLevelsOrder[index], false};
  return {AfterMainList(index, random), false};
}

std::string StraightLevelsOrder::AfterMainList(int index, engine::RandomStream& random) const {
  const auto mainCount = static_cast<int>(MainLevelsOrder.size());
  if (CyclingEnabled && RandomEnabled) {
    return MainLevelsOrder[static_cast<std::size_t>(
        random.Range(RandomStartNumber - 1, mainCount))];
  }
  if (CyclingEnabled) {
    const int cycleLength = mainCount - CyclingStartNumber + 1;
    return MainLevelsOrder[((index - mainCount) % cycleLength) + CyclingStartNumber - 1];
  }
  return MainLevelsOrder.back();
}

}  // namespace twindle
