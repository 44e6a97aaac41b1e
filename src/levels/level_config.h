#pragma once

#include <string>

namespace twindle {

// One level's content, as the configuration gives it. One object serves every level number
// that plays its id.
struct LevelConfig {
  std::string LevelId;
  std::string AreaId;
  int CharactersAmount = 1;
  // Set each time a level is built from it.
  bool IsTutorial = false;
  int TriesAmount = 0;
};

}  // namespace twindle
