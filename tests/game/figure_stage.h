#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "di/injection_binder.h"
#include "engine/assets/resources.h"
#include "engine/loop/synthetic_input.h"
#include "engine/random/random.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "game/figure.h"
#include "game/figures_controller.h"
#include "game/gathered_figure.h"
#include "game/twindle_level.h"
#include "levels/level_provider.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"

namespace game_test {

// The level number a test sets; nothing else.
class FixedLevelProvider final : public twindle::ILevelProvider {
 public:
  [[nodiscard]] int CurrentLevelNumber() const override { return number; }
  [[nodiscard]] bool HasCurrentLevel() const override { return false; }
  [[nodiscard]] const twindle::Level& CurrentLevel() const override;
  void MoveToNext() override { ++number; }
  void MoveTo(int levelNumber) override { number = levelNumber; }
  [[nodiscard]] twindle::Level GetLevelByNumber(int levelNumber) override;

  int number = 1;
};

// A headless world under the game's camera with a ground on the "Plane" layer, a context with
// the pairing game's services over the game's own assets and settings, and a level object with
// its view and selection controller. Taps go through the input provider as synthetic input.
class FigureStage : public testing::Test {
 protected:
  FigureStage();
  ~FigureStage() override;

  // A copy of "Levels/Figures/<name>" under the level, its left half in the left column and its
  // right half in the right one, their cubes centred over x = ∓2 at depth `z`, lowest cubes just
  // above the ground. Placed in this frame; the halves first run in the next.
  twindle::GatheredFigure& AddFigure(std::string_view name, float z);
  [[nodiscard]] twindle::Figure& Left(const twindle::GatheredFigure& whole) const;
  [[nodiscard]] twindle::Figure& Right(const twindle::GatheredFigure& whole) const;

  // Where the cube nearest the half's middle is on screen.
  [[nodiscard]] glm::vec2 ScreenPointOf(const twindle::Figure& figure);
  // A tap at the point, handled in the next frame.
  void Tap(glm::vec2 point);
  void Tap(const twindle::Figure& figure) { Tap(ScreenPointOf(figure)); }
  void RunFrames(std::int64_t count) { headless.RunFrames(count); }
  // Whole frames covering at least `seconds`.
  void RunSeconds(double seconds);
  [[nodiscard]] std::size_t LogCount(std::string_view text) const;

  template <typename T>
  [[nodiscard]] std::shared_ptr<T> Get() {
    return injection.GetInstance<T>();
  }

  support::LogCapture log;
  support::HeadlessEngine headless;
  engine::DiskFileSystem files;
  engine::Resources resources;
  engine::RandomStreams random{7};
  engine::World world{headless.engine};
  corvane::InjectionBinder injection;
  std::shared_ptr<FixedLevelProvider> levelProvider = std::make_shared<FixedLevelProvider>();
  engine::SyntheticInput input{headless.engine};
  engine::Object* levelObject = nullptr;
  twindle::TwindleLevel* level = nullptr;
  twindle::FiguresController* controller = nullptr;
};

}  // namespace game_test
