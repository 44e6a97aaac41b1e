/*
 * Maps a level number to a level id in three stretches: the tutorial list, the main list, and
 * whatever follows the main list. GetLevelOrder checks the number and remembers the answer,
 * Compute picks the stretch, and AfterMainList applies the cycling settings. Problems uses the
 * same range test as AfterMainList, so its report agrees with what is played.
 */
#include "levels/straight_levels_order.h"

#include <stdexcept>

#include <fmt/core.h>

#include "engine/random/random.h"

namespace twindle {

LevelOrder StraightLevelsOrder::GetLevelOrder(int levelNumber, engine::RandomStream& random) const {
  if (levelNumber < 1) {
    throw std::invalid_argument(
        fmt::format("Level number must be at least 1, got {}", levelNumber));
  }
  if (const auto cached = cache.find(levelNumber); cached != cache.end()) return cached->second;
  LevelOrder order = Compute(levelNumber, random);
  // Stored only after Compute returns, so a throw leaves no entry. Later changes to the lists do
  // not affect numbers already answered.
  cache.emplace(levelNumber, order);
  return order;
}

std::vector<std::string> StraightLevelsOrder::Problems() const {
  std::vector<std::string> problems;
  const auto mainCount = static_cast<int>(MainLevelsOrder.size());
  if (MainLevelsOrder.empty()) {
    problems.push_back(fmt::format(
        "Levels order: MainLevelsOrder is empty ({} tutorial ids); the levels after the tutorial "
        "play its last id",
        TutorialLevelsOrder.size()));
    // Stops here, because no start number can lie inside an empty list and the checks below would
    // add lines with the same cause.
    return problems;
  }
  if (CyclingEnabled && RandomEnabled && !StartsInMainList(RandomStartNumber)) {
    problems.push_back(
        fmt::format("Levels order: RandomStartNumber {} is outside 1…{}; the levels after the "
                    "main list play its last id",
                    RandomStartNumber, mainCount));
  }
  if (CyclingEnabled && !RandomEnabled && !StartsInMainList(CyclingStartNumber)) {
    problems.push_back(
        fmt::format("Levels order: CyclingStartNumber {} is outside 1…{}; the levels after the "
                    "main list play its last id",
                    CyclingStartNumber, mainCount));
  }
  return problems;
}

// With 2 tutorial ids and 5 main ids, level 2 plays the second tutorial id, level 3 gives index 0,
// the first main id, and level 8 gives index 5, which is past the main list.
LevelOrder StraightLevelsOrder::Compute(int levelNumber, engine::RandomStream& random) const {
  const auto tutorialCount = static_cast<int>(TutorialLevelsOrder.size());
  if (levelNumber <= tutorialCount) return {TutorialLevelsOrder[levelNumber - 1], true};
  const int index = levelNumber - tutorialCount - 1;
  if (MainLevelsOrder.empty()) {
    if (TutorialLevelsOrder.empty()) throw std::out_of_range("Levels order has no level ids");
    return {TutorialLevelsOrder.back(), false};
  }
  if (index < static_cast<int>(MainLevelsOrder.size())) return {MainLevelsOrder[index], false};
  return {AfterMainList(index, random), false};
}

std::string StraightLevelsOrder::AfterMainList(int index, engine::RandomStream& random) const {
  const auto mainCount = static_cast<int>(MainLevelsOrder.size());
  // A start number outside the list matches neither branch and falls through to the last id. Start
  // numbers count from 1, so a start of 3 becomes the lower index 2.
  if (CyclingEnabled && RandomEnabled && StartsInMainList(RandomStartNumber)) {
    return MainLevelsOrder[static_cast<std::size_t>(
        random.Range(RandomStartNumber - 1, mainCount))];
  }
  if (CyclingEnabled && !RandomEnabled && StartsInMainList(CyclingStartNumber)) {
    // With 5 main ids and a start of 3 the cycle is 3 long: indexes 5, 6, 7 and 8 play entries 3,
    // 4, 5 and 3 again.
    const int cycleLength = mainCount - CyclingStartNumber + 1;
    return MainLevelsOrder[((index - mainCount) % cycleLength) + CyclingStartNumber - 1];
  }
  return MainLevelsOrder.back();
}

bool StraightLevelsOrder::StartsInMainList(int startNumber) const {
  return startNumber >= 1 && startNumber <= static_cast<int>(MainLevelsOrder.size());
}

}  // namespace twindle
