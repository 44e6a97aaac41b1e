#pragma once

// The demos `--demo NAME` plays instead of the game: each is a scene of its own that shows engine
// pieces at work, opened without the splash, the modules or the game.

#include <cstdint>
#include <span>
#include <string_view>

namespace twindle {

// The seed of a demo's run when --seed gives none.
inline constexpr std::uint64_t kDemoSeed = 1;

struct Demo {
  std::string_view name;
  // The scene file it opens (Scenes/<scene>.json).
  std::string_view scene;
};

[[nodiscard]] std::span<const Demo> Demos();
// Null for an unknown name; "area" is the demo of --show-area.
[[nodiscard]] const Demo* FindDemo(std::string_view name);
// Registers the demos' component types, so their scenes can name them. Safe to call again.
void RegisterDemoComponents();

}  // namespace twindle
