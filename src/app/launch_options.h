#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/version.h"
#include "core/build_type.h"

namespace twindle {

struct LaunchOptions {
  bool headless = false;
  std::optional<std::int64_t> frames;
  // None: a fresh seed is drawn and logged, so the run can be replayed with --seed.
  std::optional<std::uint64_t> seed;
  std::optional<std::filesystem::path> dataDir;
  // None: found from the executable's location.
  std::optional<std::filesystem::path> assetsDir;
  // Where the last frame goes as PNG; headless runs then draw offscreen.
  std::optional<std::filesystem::path> screenshot;
  // Where each frame's time step and input are written, to replay the run later.
  std::optional<std::filesystem::path> recordInput;
  // An input log played instead of live input, headless on its recorded time steps.
  std::optional<std::filesystem::path> replayInput;
  // A test aid: an owner of its own saves every frame this many times (0: only loads).
  std::optional<std::int64_t> saveSoak;
  // The remote configuration's URL, over the environment's TWINDLE_REMOTE_CONFIG_URL and the
  // setting remote_config_url.
  std::optional<std::string> configUrl;
  // A demo to play instead of the game (a name from app/demo/demos.h).
  std::optional<std::string> demo;
  // The area the "area" demo shows ("Area_7").
  std::optional<std::string> showArea;
  // The figure the "figure" demo shows ("Cat").
  std::optional<std::string> showFigure;
  // The window the "window" demo shows ("HomeWindow").
  std::optional<std::string> showWindow;
  // Print a hash of the end state, to compare runs (with --autoplay or a replay, also after
  // every level).
  bool stateHash = false;
  // Levels the bot plays through the synthetic input path before the run ends.
  std::optional<std::int64_t> autoplay;
  // The share of pairs the bot picks wrongly on purpose, from 0 to 1.
  double mistakes = 0.0;
  // The modules to start: by default those of the compiled build, so that a debug build adds the
  // debug-only ones.
  corvane::BuildType buildType =
      kDebugBuild ? corvane::BuildType::Debug : corvane::BuildType::Release;
};

}  // namespace twindle
