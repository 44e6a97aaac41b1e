#pragma once

#include <string_view>

namespace twindle {

// The game's scenes, by the names of their files in assets/Scenes.
struct Scenes {
  static constexpr std::string_view Loader = "Loader";
  static constexpr std::string_view Splash = "Splash";
  static constexpr std::string_view Game = "Game";
};

}  // namespace twindle
